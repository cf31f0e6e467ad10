/*
 * Turns pointer events into signals that listeners can act on. MoveButton also recentres its
 * rectangles on the pointer, while MouseEventForward just records where the pointer was. Both drop
 * events while disabled, and both store the new state before they emit, so a listener that reads
 * the sender sees the current position.
 */
#include "game/controls/dragging_control.h"

#include "norv/lib3d/node/node.h"

namespace game::controls {

void DraggingControl::Update(double)
{
    // A coordinate of exactly 0 on either axis counts as no position, so the node stays where it
    // is until both are set.
    if (IsEnabled() && position_.x != 0.0f && position_.y != 0.0f && dragged_node_ != nullptr)
        dragged_node_->set_position({position_.x, position_.y, depth_});
    GetBounds();
}

const norv::Atom& MoveButton::TypeName()
{
    static const norv::Atom atom("MoveButton");
    return atom;
}

void MoveButton::CentreOn(const Position& position)
{
    position_ = position;
    SetRect& rect = MutableSetRect();
    rect.x = position.x;
    rect.y = position.y;
    const float half_width = rect.width / 2.0f;
    const float half_height = rect.height / 2.0f;
    // The order is left, top, right, bottom, with y growing upwards: 40 by 20 centred on (100, 50)
    // gives 80, 60, 120, 40.
    GetBounds().Set(position.x - half_width, position.y + half_height, position.x + half_width,
                    position.y - half_height);
}

void MoveButton::OnPress(const Position& position)
{
    if (!IsEnabled())
        return;
    depth_ = 5.0f;
    CentreOn(position);
    PressedOrMoved.emit(this);
}

void MoveButton::OnMove(const Position& position)
{
    if (!IsEnabled())
        return;
    CentreOn(position);
    PressedOrMoved.emit(this);
}

void MoveButton::OnRelease(const Position& position)
{
    if (!IsEnabled())
        return;
    depth_ = 8.0f;
    CentreOn(position);
    Released.emit(this);
}

const norv::Atom& MouseEventForward::TypeName()
{
    static const norv::Atom atom("MouseEventForward");
    return atom;
}

void MouseEventForward::OnPress(const Position& position)
{
    if (!IsEnabled())
        return;
    last_pointer_ = position;
    Press.emit(this);
}

void MouseEventForward::OnMove(const Position& position)
{
    if (!IsEnabled())
        return;
    last_pointer_ = position;
    Move.emit(this);
}

void MouseEventForward::OnRelease(const Position& position)
{
    if (!IsEnabled())
        return;
    last_pointer_ = position;
    Release.emit(this);
}

} // namespace game::controls
