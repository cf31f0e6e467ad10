/*
 * Checks a registry of devices that is kept separately for each device type. A Creator brings the
 * lists into being and its destruction empties them; devices and dependents added in between are
 * introduced to one another through them. The lists are reached through static calls, so tests
 * that need them make a Creator of their own, and the next test starts clean. A Recorder stands in
 * for a dependent and writes its calls to a log, which is compared with an exact sequence, so the
 * order of the calls counts as much as their number.
 */
#include "norv/core/hardware_manager.h"

#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"

namespace {

struct GraphicsDevice {
    std::string name;
};
struct SoundDevice {};

} // namespace

// The registry needs a name for each device type; it turns up inside "HardwareManager<class ...>"
// in the error texts expected below.
template <>
struct norv::HardwareKind<GraphicsDevice> {
    static constexpr const char* name = "norv::lib3d::hard::Hardware";
};
template <>
struct norv::HardwareKind<SoundDevice> {
    static constexpr const char* name = "norv::noise::hard::Hardware";
};

namespace norv {
namespace {

using Graphics = HardwareManager<GraphicsDevice>;
using Sound = HardwareManager<SoundDevice>;

// Records every offer and withdrawal as "<dependent>+<device>" or "-".
class Recorder : public Graphics::Dependent {
public:
    Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void add_hardware(GraphicsDevice* hardware) override { log_.push_back(name_ + "+" + hardware->name); }
    void remove_hardware(GraphicsDevice* hardware) override { log_.push_back(name_ + "-" + hardware->name); }

private:
    std::string name_;
    // A reference, so two recorders can write into one log and show how their calls interleave;
    // the vector must outlive both.
    std::vector<std::string>& log_;
};

std::list<GraphicsDevice*> devices(std::initializer_list<GraphicsDevice*> list)
{
    return list;
}

TEST(HardwareManager, ASecondCreatorOfAKindThrowsAndLeavesTheListsAlone)
{
    Graphics::Creator creator;
    GraphicsDevice device{"d"};
    Graphics::add_hardware(&device);

    // The constructor of the second creator throws, so its destructor never runs and cannot take
    // away the lists of the first.
    testing_support::expect_gluck([] { Graphics::Creator second; },
                                  "norv::HardwareManager<class norv::lib3d::hard::Hardware>::Creator::Creator",
                                  "hardwares already exist");
    EXPECT_EQ(Graphics::get_hardwares(), devices({&device}));
    Graphics::remove_hardware(&device);
}

TEST(HardwareManager, ACreatorCanFollowADestroyedOne)
{
    GraphicsDevice device{"d"};
    {
        Graphics::Creator first;
        // The device is deliberately left in the list: destroying the creator has to drop it, or
        // the second creator would start with a pointer from the first.
        Graphics::add_hardware(&device);
    }
    // Without a creator, reading is allowed and gives an empty list and a null last device.
    EXPECT_TRUE(Graphics::get_hardwares().empty());
    EXPECT_EQ(Graphics::get_last_hardware(), nullptr);

    Graphics::Creator second;
    EXPECT_TRUE(Graphics::get_hardwares().empty());
}

TEST(HardwareManager, KindsAreIndependent)
{
    Graphics::Creator graphics;
    Sound::Creator sound;
    SoundDevice device;
    Sound::add_hardware(&device);
    EXPECT_EQ(Sound::get_last_hardware(), &device);
    EXPECT_TRUE(Graphics::get_hardwares().empty());
    Sound::remove_hardware(&device);
}

TEST(HardwareManager, DevicesAndDependentsMeetInListOrder)
{
    Graphics::Creator creator;
    std::vector<std::string> log;
    Recorder a("a", log);
    Recorder b("b", log);
    GraphicsDevice one{"1"};
    GraphicsDevice two{"2"};
    GraphicsDevice three{"3"};

    Graphics::add_dependent(&a);
    Graphics::add_hardware(&one);
    // Dependent b arrives when device 1 is already listed and is offered it at once, hence "b+1"
    // before "a+2". Dependent a came first, when there was nothing to offer.
    Graphics::add_dependent(&b);
    Graphics::add_hardware(&two);
    Graphics::add_hardware(&three);
    EXPECT_EQ(log, (std::vector<std::string>{"a+1", "b+1", "a+2", "b+2", "a+3", "b+3"}));
    EXPECT_EQ(Graphics::get_last_hardware(), &three);

    log.clear();
    Graphics::remove_hardware(&one);
    // A leaving dependent is asked to give up the devices still listed, here 2 and 3, because 1
    // went one step earlier. Device 1 then returns at the end of the list and only b hears of it.
    Graphics::remove_dependent(&a);
    Graphics::add_hardware(&one);
    EXPECT_EQ(log, (std::vector<std::string>{"a-1", "b-1", "a-2", "a-3", "b+1"}));
    EXPECT_EQ(Graphics::get_hardwares(), devices({&two, &three, &one}));

    for (GraphicsDevice* device : {&one, &two, &three})
        Graphics::remove_hardware(device);
    Graphics::remove_dependent(&b);
}

// A device made anew: each dependent in turn drops its data and is offered
// the device again; the list keeps its order, and a device not in it is
// nobody's business.
TEST(HardwareManager, RenewingADeviceWithdrawsAndOffersItToEachDependentInTurn)
{
    Graphics::Creator creator;
    std::vector<std::string> log;
    Recorder a("a", log);
    Recorder b("b", log);
    GraphicsDevice one{"1"};
    GraphicsDevice two{"2"};
    GraphicsDevice stranger{"s"};
    Graphics::add_hardware(&one);
    Graphics::add_hardware(&two);
    Graphics::add_dependent(&a);
    Graphics::add_dependent(&b);

    // Drops the offers made during the set-up, so the log holds only what renewing causes.
    log.clear();
    // Dependent a gets both its calls before b gets the first: "a-1", "a+1", then "b-1", "b+1".
    // Device 1 also keeps its place ahead of 2, unlike a removal followed by an addition.
    Graphics::renew_hardware(&one);
    Graphics::renew_hardware(&stranger);
    EXPECT_EQ(log, (std::vector<std::string>{"a-1", "a+1", "b-1", "b+1"}));
    EXPECT_EQ(Graphics::get_hardwares(), devices({&one, &two}));

    for (GraphicsDevice* device : {&one, &two})
        Graphics::remove_hardware(device);
    Graphics::remove_dependent(&a);
    Graphics::remove_dependent(&b);
}

TEST(HardwareManager, RemovingADeviceAddedTwiceForgetsBothAndAsksOnce)
{
    Graphics::Creator creator;
    std::vector<std::string> log;
    Recorder a("a", log);
    GraphicsDevice device{"d"};
    Graphics::add_hardware(&device);
    Graphics::add_hardware(&device);
    Graphics::add_dependent(&a);

    log.clear();
    // The list holds the same pointer twice; one removal takes out both entries, yet the dependent
    // gets a single "a-d".
    Graphics::remove_hardware(&device);
    EXPECT_EQ(log, (std::vector<std::string>{"a-d"}));
    EXPECT_TRUE(Graphics::get_hardwares().empty());
    Graphics::remove_dependent(&a);
}

TEST(HardwareManager, WithoutACreatorAddingThrowsAndRemovingDoesNothing)
{
    std::vector<std::string> log;
    Recorder a("a", log);
    GraphicsDevice device{"d"};

    testing_support::expect_gluck([&] { Graphics::add_hardware(&device); },
                                  "norv::HardwareManager<class norv::lib3d::hard::Hardware>::add_hardware",
                                  "hardwares do not exist");
    EXPECT_THROW(Graphics::add_dependent(&a), Gluck);
    // Removal is a silent no-op here, so clean-up code may run after the creator has gone.
    Graphics::remove_hardware(&device);
    Graphics::remove_dependent(&a);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace norv
