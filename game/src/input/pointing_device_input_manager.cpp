/*
 * Turns button and axis events from two mice into press, release, move, enter, leave and click
 * calls on controls. An axis event of the first mouse refreshes hover_ through the hit tester, and
 * a button press copies hover_ into pressed_, which then receives the moves and the release. Calls
 * go out through WalkOver, which works on a registered copy so that a handler may remove controls
 * during the walk. Cancels requested by handlers are queued and carried out at the end of the
 * event.
 */
#include "game/input/pointing_device_input_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/controls/control.h"
#include "game/controls/control_collection.h"
#include "game/controls/control_impl.h"
#include "game/properties.h"
#include "norv/input/event.h"
#include "norv/input/manager.h"
#include "norv/lib3d/node/camera.h"

namespace game::input {

namespace {

// The manager whose event is being handled, or null between events. Control code reaches it
// through Delivering().
PointingDeviceInputManagerImpl* delivering = nullptr;

// Sets the delivering manager for one event, restoring the outer one.
class DeliveringScope {
public:
    // Events can nest, when a handler causes another manager to deliver. Each scope remembers the
    // previous value, so leaving the inner one brings the outer manager back, also when an
    // exception ends it.
    explicit DeliveringScope(PointingDeviceInputManagerImpl* manager) : outer_(delivering) { delivering = manager; }
    ~DeliveringScope() { delivering = outer_; }
    DeliveringScope(const DeliveringScope&) = delete;
    DeliveringScope& operator=(const DeliveringScope&) = delete;

private:
    PointingDeviceInputManagerImpl* outer_;
};

bool contains(const std::vector<controls::Control*>& list, const controls::Control* control)
{
    return std::find(list.begin(), list.end(), control) != list.end();
}

// Read from the control's "ExclusiveHandler" property; a control without an implementation, or
// without a readable value, is not exclusive.
bool exclusive_handler(controls::Control* control)
{
    static const norv::Atom name("ExclusiveHandler");
    controls::ControlImpl* impl = control->GetImpl();
    return impl != nullptr && impl->GetProperties().GetBool(name, false);
}

constexpr float smallest_float = 1.17549435e-38f;
constexpr float move_threshold = 0.0001f;
// Passed to OnRelease in place of the pointer position when a press is called off by Disable or
// Cancel.
const controls::Position cancelled{-1000.0f, -1000.0f};

} // namespace

PointingDeviceInputManagerImpl::PointingDeviceInputManagerImpl()
{
    positions_[0] = positions_[1] = {smallest_float, smallest_float};
}

PointingDeviceInputManagerImpl::~PointingDeviceInputManagerImpl()
{
    if (collection_ != nullptr)
        collection_->ControlRemoved.disconnect(removal_connection_);
}

PointingDeviceInputManagerImpl* PointingDeviceInputManagerImpl::Delivering()
{
    return delivering;
}

void PointingDeviceInputManagerImpl::AttachCollection(controls::ControlCollection* collection)
{
    // The two lists hold raw pointers to controls of the old collection, whose removals are no
    // longer reported once the connection is cut.
    if (collection_ != nullptr && collection_ != collection) {
        hover_.clear();
        pressed_.clear();
    }
    // Attaching the same collection again keeps one connection.
    if (collection_ != nullptr)
        collection_->ControlRemoved.disconnect(removal_connection_);
    collection_ = collection;
    if (collection_ != nullptr)
        removal_connection_ = collection_->ControlRemoved.connect(
            [this](controls::Control* control) { OnControlRemoved(control); });
    hit_tester_.Attach(collection_);
}

void PointingDeviceInputManagerImpl::Enable()
{
    if (enabled_)
        return;
    enabled_ = true;
    // Until a first move the pointer stays where it starts, as for a new
    // screen.
    if (moved_)
        OnAxis(0, "Mouse");
}

// Ends presses in progress. The button flags are cleared first, so the real button release that
// comes later is ignored by OnButton even if input has been enabled again.
void PointingDeviceInputManagerImpl::Disable()
{
    enabled_ = false;
    if (!button_down_[0] && !button_down_[1])
        return;
    button_down_[0] = button_down_[1] = false;
    const DeliveringScope scope(this);
    // Taking the list out before the walk leaves pressed_ empty while the handlers run.
    WalkOver(std::exchange(pressed_, {}), false, [](controls::ControlImpl& impl) { impl.OnRelease(cancelled); });
}

void PointingDeviceInputManagerImpl::SetCamera(norv::lib3d::node::Camera* camera)
{
    if (camera == nullptr) {
        pointer_to_world_ = norv::math::Matrix4<float>();
        return;
    }
    // The matrix is computed once from the camera's present state. A camera that moves afterwards
    // needs another call, or pointer positions keep mapping through the old view.
    const norv::lib3d::node::Camera::Block& block = camera->get_view_projection();
    pointer_to_world_ = block.world;
    pointer_to_world_ *= norv::math::inverse(block.projection);
}

void PointingDeviceInputManagerImpl::Cancel(controls::Control* control)
{
    // Only queued, since a handler may ask for this in the middle of a walk over pressed_.
    cancels_.push_back(control);
}

void PointingDeviceInputManagerImpl::OnControlRemoved(controls::Control* control)
{
    std::erase(hover_, control);
    std::erase(pressed_, control);
    cancels_.remove(control);
    // Blanked, not erased: a walk is iterating over its vector, and erasing would invalidate that
    // loop's iterators. WalkOver skips the null slots.
    for (Walk* walk : walks_)
        std::replace(walk->begin(), walk->end(), control, static_cast<controls::Control*>(nullptr));
}

// Takes the list by value, so handlers may change hover_ and pressed_ freely. With exclusive set,
// the walk ends after the first exclusive control. For A, B, C with B exclusive, A and B are
// called and C is not; if A's handler removes B, its slot turns null and C is called after all.
template <class Call>
void PointingDeviceInputManagerImpl::WalkOver(Walk controls, bool exclusive, const Call& call)
{
    walks_.push_back(&controls);
    struct Unregister {
        std::vector<Walk*>& walks;
        // Walks nest strictly, so the last entry is this one. Doing it in a destructor keeps the
        // pointer to a local list from staying behind when a handler throws.
        ~Unregister() { walks.pop_back(); }
    } unregister{walks_};
    for (controls::Control* control : controls) {
        if (control == nullptr)
            continue;
        controls::ControlImpl* impl = control->GetImpl();
        if (impl != nullptr)
            call(*impl);
        // The call may have taken the control off the screen.
        if (exclusive && std::find(controls.begin(), controls.end(), control) != controls.end() &&
            exclusive_handler(control))
            break;
    }
}

void PointingDeviceInputManagerImpl::on_event(norv::input::Event& event)
{
    if (!enabled_)
        return;
    int device = 0;
    if (event.device == "Mouse2")
        device = 1;
    else if (event.device != "Mouse")
        return;
    const DeliveringScope scope(this);
    if (event.control == "Left Button")
        OnButton(device, event.kind == 1, event);
    else if (event.control == "Axis_X" || event.control == "Axis_Y")
        OnAxis(device, event.device);
    ProcessCancels();
}

void PointingDeviceInputManagerImpl::OnButton(int device, bool down, norv::input::Event& event)
{
    if (event.kind != 0 && event.kind != 1)
        return;
    const controls::Position position = positions_[device];
    if (down) {
        if (button_down_[device])
            return;
        // Fixes the targets at the moment of the press, so later moves and the release reach these
        // controls even when the pointer has left them.
        pressed_ = hover_;
        WalkOver(pressed_, true, [&](controls::ControlImpl& impl) {
            if (device == 0)
                impl.OnPress(position);
            else
                impl.OnPress2(position);
        });
        button_down_[device] = true;
        return;
    }
    if (!button_down_[device])
        return;
    // A release that reaches a control is the controls' own.
    if (!pressed_.empty())
        event.handled = true;
    WalkOver(pressed_, true, [&](controls::ControlImpl& impl) {
        if (device == 0)
            impl.OnRelease(position);
        else
            impl.OnRelease2(position);
    });
    // Computed after the release calls, so a control removed by them is in neither list. With A
    // and B pressed and only B still hovered, both get the release but only B gets the click.
    Walk clicked;
    for (controls::Control* control : pressed_) {
        if (contains(hover_, control))
            clicked.push_back(control);
    }
    // The press is over before the click handlers run, so one that calls Disable finds nothing
    // left to release.
    pressed_.clear();
    button_down_[device] = false;
    if (device != 0)
        return;
    WalkOver(clicked, true, [&](controls::ControlImpl& impl) {
        impl.OnPointerAction(positions_[0]);
        if (impl.ConsumesClick())
            event.handled = true;
    });
}

void PointingDeviceInputManagerImpl::OnAxis(int device, const norv::String& device_name)
{
    const float x = static_cast<float>(norv::input::Manager::get_control_value(device_name, "Axis_X"));
    const float y = static_cast<float>(-norv::input::Manager::get_control_value(device_name, "Axis_Y"));
    const norv::math::Vector3<float> world = pointer_to_world_ * norv::math::Vector3<float>{x, y, 0.0f};
    controls::Position& last = positions_[device];
    // Small steps add up, because last changes only when a move passes. From x 1.0, a step to
    // 1.00005 is ignored, then 1.00012 passes, being 0.00012 away from 1.0. Written as a negated
    // greater-than, the test treats a NaN difference as no movement.
    if (!(std::fabs(world.x - last.x) > move_threshold) && !(std::fabs(world.y - last.y) > move_threshold))
        return;
    last = {world.x, world.y};
    const controls::Position position = last;
    moved_ = moved_ || device == 0;
    if (device == 1) {
        WalkOver(pressed_, false, [&](controls::ControlImpl& impl) { impl.OnMove2(position); });
        return;
    }
    if (pressed_.empty()) {
        hit_tester_.HitTest(world.x, world.y, hover_);
        return;
    }
    // Copied first, since the hit test overwrites hover_. Both copies serve only for comparing
    // pointers, so a control removed by a handler does no harm in them.
    const Walk old = hover_;
    hit_tester_.HitTest(world.x, world.y, hover_);
    const Walk now = hover_;
    // Pressed controls hear of leaving before others hear of entering, and all moves come last.
    WalkOver(pressed_, false, [&](controls::ControlImpl& impl) {
        controls::Control* control = &impl.GetFacade();
        if (contains(old, control) && !contains(now, control))
            impl.OnLeave();
    });
    WalkOver(pressed_, false, [&](controls::ControlImpl& impl) {
        controls::Control* control = &impl.GetFacade();
        if (contains(now, control) && !contains(old, control))
            impl.OnEnter();
    });
    WalkOver(pressed_, false, [&](controls::ControlImpl& impl) { impl.OnMove(position); });
}

void PointingDeviceInputManagerImpl::ProcessCancels()
{
    while (!cancels_.empty()) {
        controls::Control* control = cancels_.front();
        // Taken off the queue before the handler runs, so a handler may queue further cancels,
        // which this same loop then handles.
        cancels_.pop_front();
        std::erase(pressed_, control);
        // A control that was never on this screen may be gone already.
        if (collection_ == nullptr || !collection_->Contains(control))
            continue;
        if (controls::ControlImpl* impl = control->GetImpl())
            impl->OnRelease(cancelled);
    }
}

} // namespace game::input
