#pragma once
// The "Button" control: state animations "normal", "up" and "disable" on its
// node, and signals for press, release and click.

#include <memory>

#include "game/controls/control.h"
#include "game/controls/control_impl.h"
#include "game/controls/control_states.h"
#include "game/signal.h"

namespace game::controls {

class ButtonImpl;

class Button : public Control {
public:
    Button();
    ~Button() override;

    static const norv::Atom& TypeName();
    ControlImpl* GetImpl() override;
    const norv::Atom& GetTypeName() const override { return TypeName(); }
    ButtonImpl& GetButtonImpl() { return *impl_; }

private:
    std::unique_ptr<ButtonImpl> impl_;
};

class ButtonImpl : public ControlImpl {
public:
    explicit ButtonImpl(Button& facade);
    ~ButtonImpl() override;

    // "States" besides the common elements.
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    // Plays the current state, then follows a linked node.
    void Update(double dt) override;
    ControlStatesImpl* GetStates() override { return &states_; }
    // The node named by "Node" must exist: it carries the state animations.
    void OnNodeNameChanged() override;

    ButtonImpl& GetButtonImpl() { return *this; }
    // Shows "normal" or "disable", then sets the facade's flag.
    void SetEnabled(bool enabled);

    // Clicks outside (x, y, width, height) are ignored.
    void SetClickArea(float x, float y, float width, float height);

    void OnPointerAction(const Position& position) override;
    void OnPress(const Position& position) override;
    void OnRelease(const Position& position) override;
    void OnEnter() override;
    void OnLeave() override;

    Signal<void(Control*)> Click;
    Signal<void()> Press;
    Signal<void()> Release;
    Signal<void(Control*, float, float)> PositionalClick;

private:
    ControlStatesImpl states_;
    float click_area_[4] = {-44444.0f, -44444.0f, 99999.0f, 99999.0f};
};

} // namespace game::controls
