/*
 * Checks how queued input events travel: pushed events wait in the manager until dispatch_events
 * hands each one to the registered listeners in order of registration, stopping early if one marks
 * it handled. Recorders write to a log owned by the test, so comparing one list shows both who was
 * called and in what order. Several tests change the listeners, the queue or the dispatch itself
 * from inside a callback. Others cover exceptions, device lookup by name, and listeners that live
 * longer than the manager.
 */
#include "norv/input/manager.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/input/listener.h"

namespace norv::input {
namespace {

using Log = std::vector<std::string>;

// Logs "<name>:<control>" for every event, checks that it arrives unhandled,
// then runs its action.
class Recorder : public Listener {
public:
    using Act = std::function<void(Event&)>;

    Recorder(std::string name, Log& log, Act act = {}) : name_(std::move(name)), log_(log), act_(std::move(act)) {}

    void on_event(Event& event) override
    {
        EXPECT_FALSE(event.handled);
        // Logged before the action runs, so entries from a nested dispatch come after this one,
        // and an action that throws still leaves its entry.
        log_.push_back(name_ + ":" + std::string(event.control.begin(), event.control.end()));
        if (act_)
            act_(event);
    }

private:
    std::string name_;
    // Only a reference, so the log must be declared before the recorders and outlive them.
    Log& log_;
    Act act_;
};

void push(const char* control)
{
    Manager::push_event(Event("Keyboard", control, true, 0.0));
}

// A device answering one value for every control.
class FixedDevice : public hard::Hardware {
public:
    // The registry is given this object's own address, so the destructor has to take it out again
    // before the object goes away.
    FixedDevice(const char* name, double value) : name_(name), value_(value) { hard::HardwareManager::add_hardware(this); }
    ~FixedDevice() override { hard::HardwareManager::remove_hardware(this); }

    String get_name() const override { return name_; }
    Atom get_type_atom() const override { return hard::strange_kind; }
    double get_value(const String&) const override { return value_; }
    int get_control_kind(const String&) const override { return 1; }

private:
    String name_;
    double value_;
};

class InputManager : public ::testing::Test {
protected:
    Manager::Creator creator;
    Log log;
};

TEST(InputEvent, ConstructorsSetKindAndLeaveTheOtherPartEmpty)
{
    // The bool selects kind 1 for down or 0 for up, while the wide string constructor gives kind 2
    // and fills text instead of control.
    const Event down("Keyboard", String("A"), true, 0.5);
    const Event up("Keyboard", String("A"), false, 0.0);
    const Event typed("Keyboard", WString(u"a"), 0.0);

    EXPECT_EQ(down.kind, 1);
    EXPECT_EQ(down.value, 0.5);
    EXPECT_TRUE(down.text.empty());
    EXPECT_FALSE(down.handled);
    EXPECT_EQ(up.kind, 0);
    EXPECT_EQ(typed.kind, 2);
    EXPECT_TRUE(typed.control.empty());
    EXPECT_TRUE(typed.text == u"a");
}

TEST_F(InputManager, AHandledEventStopsThereAndTheNextStartsAtTheFirstListener)
{
    // Constructing a listener registers it, so the order of these declarations is the order of the
    // calls.
    const Recorder first("first", log);
    const Recorder second("second", log, [](Event& event) { event.handled = true; });
    const Recorder third("third", log);
    push("A");
    push("B");

    Manager::dispatch_events();

    EXPECT_EQ(log, (Log{"first:A", "second:A", "first:B", "second:B"}));
}

TEST_F(InputManager, AListenerDestroyedByAnEarlierOneMissesTheCurrentEvent)
{
    // Declared before the killer so that the captured reference stays valid, but filled after it
    // so that the doomed listener comes later in the order. At B the pointer is already null and
    // reset does nothing.
    std::unique_ptr<Recorder> doomed;
    const Recorder killer("killer", log, [&doomed](Event&) { doomed.reset(); });
    doomed = std::make_unique<Recorder>("doomed", log);
    const Recorder last("last", log);
    push("A");
    push("B");

    Manager::dispatch_events();

    EXPECT_EQ(log, (Log{"killer:A", "last:A", "killer:B", "last:B"}));
}

TEST_F(InputManager, AListenerRegisteredDuringAnEventGetsOnlyLaterEvents)
{
    std::unique_ptr<Recorder> late;
    const Recorder maker("maker", log, [&](Event&) {
        // Creates the listener at A only. Without this check, B would replace it with a new one
        // that misses B as well.
        if (late == nullptr)
            late = std::make_unique<Recorder>("late", log);
    });
    push("A");
    push("B");

    Manager::dispatch_events();

    EXPECT_EQ(log, (Log{"maker:A", "maker:B", "late:B"}));
}

TEST_F(InputManager, EventsPushedDuringDispatchAreDeliveredInTheSameCallAfterTheEarlierOnes)
{
    // The pushed event's control is "echo", not "A", so the action pushes just once and the
    // dispatch can come to an end.
    const Recorder echo("echo", log, [](Event& event) {
        if (event.control == "A")
            push("echo");
    });
    push("A");
    push("B");

    Manager::dispatch_events();

    EXPECT_EQ(log, (Log{"echo:A", "echo:B", "echo:echo"}));
    log.clear();
    Manager::dispatch_events();
    EXPECT_TRUE(log.empty());
}

TEST_F(InputManager, ADispatchNestedInAListenerLeavesTheOuterDeliveryIntact)
{
    std::unique_ptr<Recorder> late;
    // At A this registers late, queues inner and dispatches it at once to nester, last and late.
    // The outer delivery of A then goes on to last, but not to late, which was registered while A
    // was under way. The early return for inner keeps the nesting one level deep.
    const Recorder nester("nester", log, [&](Event& event) {
        if (event.control != "A")
            return;
        late = std::make_unique<Recorder>("late", log);
        push("inner");
        Manager::dispatch_events();
    });
    const Recorder last("last", log);
    push("A");

    Manager::dispatch_events();

    EXPECT_EQ(log, (Log{"nester:A", "nester:inner", "last:inner", "late:inner", "last:A"}));
}

TEST_F(InputManager, AListenersExceptionLeavesTheLaterEventsQueued)
{
    const Recorder thrower("thrower", log, [](Event& event) {
        if (event.control == "A")
            throw std::runtime_error("listener failed");
    });
    push("A");
    push("B");

    EXPECT_THROW(Manager::dispatch_events(), std::runtime_error);
    // A has already left the queue when its listener throws, so this call starts at B and does not
    // deliver A again.
    Manager::dispatch_events();

    EXPECT_EQ(log, (Log{"thrower:A", "thrower:B"}));
}

TEST_F(InputManager, ControlValuesComeFromTheFirstDeviceOfThatName)
{
    const FixedDevice first("Joystick", 0.25);
    const FixedDevice second("Joystick", 0.75);

    EXPECT_EQ(Manager::find_hardware("Joystick"), &first);
    EXPECT_EQ(Manager::get_control_value("Joystick", "Axis_X"), 0.25);
    // Names are compared with their case, and a control of a device that is not found reads as
    // 0.0.
    EXPECT_EQ(Manager::find_hardware("joystick"), nullptr);
    EXPECT_EQ(Manager::get_control_value("Mouse", "Axis_X"), 0.0);
}

TEST_F(InputManager, ASecondCreatorFailsAndLeavesTheFirstWorking)
{
    const Recorder listener("listener", log);
    // Queued before the failed construction, so its delivery afterwards shows that both the queue
    // and the listener survived.
    push("A");

    // The input device registry, a virtual base, refuses first.
    testing_support::expect_gluck([] { Manager::Creator second; },
                                  "norv::HardwareManager<class norv::input::hard::Hardware>::Creator::Creator",
                                  "hardwares already exist");
    Manager::dispatch_events();

    EXPECT_EQ(log, (Log{"listener:A"}));
}

TEST(InputManagerLifetime, ListenersOutsideTheManagersLifetimeAreNeverRegistered)
{
    Log log;
    // Created while there is no manager, so it is not registered, and it stays out even when a
    // manager appears later.
    auto early = std::make_unique<Recorder>("early", log);
    std::unique_ptr<Recorder> outliving;
    {
        const Manager::Creator creator;
        outliving = std::make_unique<Recorder>("outliving", log);
        push("A");
        Manager::dispatch_events();
        push("dropped with the queue");
    }
    // Both recorders are destroyed while no manager exists, so their destructors must cope with
    // having nothing to unregister from.
    early.reset();
    outliving.reset();
    push("no queue");
    Manager::dispatch_events();

    const Manager::Creator creator;
    Manager::dispatch_events();
    EXPECT_EQ(log, (Log{"outliving:A"}));
}

} // namespace
} // namespace norv::input
