#pragma once
// What the move button and the forwarder share: a node the game gives them,
// placed every update at the last pointer position and a depth.

#include "game/controls/standalone_control.h"
#include "game/signal.h"

namespace norv::lib3d::node {
class Node;
}

namespace game::controls {

class DraggingControl : public StandaloneControl {
public:
    // Places the node while enabled once the position has both coordinates
    // non-zero; then makes sure the hit rectangle exists.
    void Update(double dt) override;

    void SetDraggedNode(norv::lib3d::node::Node* node) { dragged_node_ = node; }
    const Position& GetPosition() const { return position_; }
    float GetDepth() const { return depth_; }

protected:
    Position position_;
    float depth_ = 0.0f;

private:
    norv::lib3d::node::Node* dragged_node_ = nullptr;
};

// The "MoveButton" control: its rectangle follows the pointer while
// pressed; the dragged node rises to depth 5 while held and 8 when let go.
class MoveButton : public DraggingControl {
public:
    static const norv::Atom& TypeName();
    const norv::Atom& GetTypeName() const override { return TypeName(); }

    void OnPress(const Position& position) override;
    void OnRelease(const Position& position) override;
    void OnMove(const Position& position) override;

    Signal<void(Control*)> PressedOrMoved;
    Signal<void(Control*)> Released;

private:
    // The set rectangle's size, centred on the pointer.
    void CentreOn(const Position& position);
};

// The "MouseEventForward" control: passes its pointer calls on as signals.
// The node it drags follows a position the kind itself never sets.
class MouseEventForward : public DraggingControl {
public:
    static const norv::Atom& TypeName();
    const norv::Atom& GetTypeName() const override { return TypeName(); }

    const Position& GetLastPointer() const { return last_pointer_; }

    void OnPress(const Position& position) override;
    void OnRelease(const Position& position) override;
    void OnMove(const Position& position) override;

    Signal<void(Control*)> Press;
    Signal<void(Control*)> Move;
    Signal<void(Control*)> Release;

private:
    Position last_pointer_;
};

} // namespace game::controls
