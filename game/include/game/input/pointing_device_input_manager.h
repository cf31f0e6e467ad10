#pragma once
// A screen's pointer input. It listens to the engine's input events, turns
// the mouse position (-1 to 1 across the window) into the world of the
// screen's camera, hit-tests the screen's controls and calls their press,
// release, move, enter, leave and click in a fixed order.
//
// "Mouse" is the primary device, "Mouse2" the second; the second never
// hit-tests, enters, leaves or clicks. A release that reaches a pressed
// control is marked handled, so later listeners (the level) do not take it as
// a tap on the field.

#include <list>
#include <vector>

#include "game/controls/pointer_handler.h"
#include "game/input/hit_testing_control_collection.h"
#include "norv/core/basic_string.h"
#include "norv/input/listener.h"
#include "norv/math/matrix4.h"

namespace norv::lib3d::node {
class Camera;
}

namespace game::controls {
class Control;
class ControlCollection;
} // namespace game::controls

namespace game::input {

class PointingDeviceInputManagerImpl : public norv::input::Listener {
public:
    // Registers as an input listener; starts disabled, with the identity as
    // pointer-to-world matrix.
    PointingDeviceInputManagerImpl();
    ~PointingDeviceInputManagerImpl() override;

    // The collection whose controls take the pointer; a different one
    // empties the hover and pressed sets.
    void AttachCollection(controls::ControlCollection* collection);

    // Switched on again, the input first catches up with the pointer moves
    // it missed, so a click without a move hits what lies under the pointer.
    void Enable();
    // A press held meanwhile ends as a cancelled one does: the input may come
    // back with the button long released.
    void Disable();
    bool IsEnabled() const { return enabled_; }

    // The camera's world matrix times the inverse of its projection, for
    // points as column vectors; the identity without a camera. A camera
    // moved later is not followed.
    void SetCamera(norv::lib3d::node::Camera* camera);
    const norv::math::Matrix4<float>& GetPointerToWorld() const { return pointer_to_world_; }

    void on_event(norv::input::Event& event) override;

    // The control's press ends with a release at (-1000, -1000) after the
    // current event; it is not clicked.
    void Cancel(controls::Control* control);

    // The manager whose event is being delivered now, or null: controls that
    // cancel presses record the manager that pressed them.
    static PointingDeviceInputManagerImpl* Delivering();

    const std::vector<controls::Control*>& GetPressed() const { return pressed_; }
    const std::vector<controls::Control*>& GetHover() const { return hover_; }

private:
    using Walk = std::vector<controls::Control*>;

    void OnButton(int device, bool down, norv::input::Event& event);
    void OnAxis(int device, const norv::String& device_name);
    void OnControlRemoved(controls::Control* control);
    void ProcessCancels();
    // Calls call on each control of the list, skipping those that leave the
    // pressed set or the screen meanwhile; stops after an exclusive handler
    // when exclusive is set.
    template <class Call>
    void WalkOver(Walk controls, bool exclusive, const Call& call);

    controls::ControlCollection* collection_ = nullptr;
    int removal_connection_ = -1;
    HitTestingControlCollection hit_tester_;
    norv::math::Matrix4<float> pointer_to_world_;
    Walk hover_;
    Walk pressed_;
    std::list<controls::Control*> cancels_;
    // The walks in progress; a removed control is struck out of them.
    std::vector<Walk*> walks_;
    controls::Position positions_[2];
    bool button_down_[2] = {false, false};
    bool enabled_ = false;
    // The primary pointer has moved while the input was on.
    bool moved_ = false;
};

} // namespace game::input
