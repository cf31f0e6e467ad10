/*
 * Lets a tile be dragged one cell and trade places with the neighbour there. OnMove picks a
 * direction and follows the pointer, OnRelease decides whether to go on or back and disables the
 * tile, Update runs the slide while it is disabled, and FinishSlide reports the trade and enables
 * both tiles. The neighbour mirrors the movement throughout. chosen_ keeps the direction the drag
 * picked, while direction_ is the one of the present movement; if they agree at the end, the trade
 * took place.
 */
#include "game/controls/tag_button.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "norv/lib3d/node/node.h"

namespace game::controls {

namespace {

// Unit steps of each direction on the screen: up is y growing.
constexpr float step_x[4] = {0.0f, 0.0f, 1.0f, -1.0f};
constexpr float step_y[4] = {1.0f, -1.0f, 0.0f, 0.0f};

// Flipping the lowest bit pairs 0 with 1 and 2 with 3, which are opposite steps in the tables
// above. Reordering the directions would break this.
int reversed(int direction)
{
    return direction ^ 1;
}

} // namespace

const norv::Atom& TagButton::TypeName()
{
    static const norv::Atom atom("TagButton");
    return atom;
}

void TagButton::SetCell(int column, int row)
{
    column_ = column;
    row_ = row;
}

int TagButton::NeighbourColumn(int direction) const
{
    return column_ + (direction == right ? 1 : direction == left ? -1 : 0);
}

int TagButton::NeighbourRow(int direction) const
{
    // Rows grow downwards while y grows upwards, so down adds a row although its y step is -1.
    return row_ + (direction == down ? 1 : direction == up ? -1 : 0);
}

float TagButton::CellAlong(int direction) const
{
    return direction == up || direction == down ? GetSetRect().height : GetSetRect().width;
}

norv::math::Vector2<float> TagButton::NodePosition() const
{
    const norv::lib3d::node::Node* node = GetNode();
    if (node == nullptr)
        return {};
    return {node->get_position().x, node->get_position().y};
}

void TagButton::PlaceNode(const norv::math::Vector2<float>& at)
{
    norv::lib3d::node::Node* node = GetNode();
    if (node == nullptr)
        return;
    const auto& position = node->get_position();
    if (position.x != at.x || position.y != at.y)
        node->set_position({at.x, at.y, position.z});
}

void TagButton::OnPress(const Position& position)
{
    if (!IsEnabled())
        return;
    direction_ = chosen_ = none;
    // A slide leaves this set, so moves and releases are ignored until a new press clears it.
    sliding_ = false;
    base_ = current_ = NodePosition();
    press_point_ = position;
}

void TagButton::ChooseDirection(float dx, float dy)
{
    int candidate;
    // dx and dy are press minus pointer, so a negative dx is a drag to the right. The longer axis
    // wins and a tie is vertical: dx -30 with dy 10 picks right.
    if (std::fabs(dy) < std::fabs(dx))
        candidate = dx < 0.0f ? right : left;
    else
        candidate = dy < 0.0f ? up : down;
    TagButton* tile = grid_->TileAt(NeighbourColumn(candidate), NeighbourRow(candidate));
    if (tile == nullptr)
        return;
    // A neighbour taken earlier in the drag is enabled again first, or it would stay disabled once
    // displaced_ points elsewhere.
    if (displaced_ != nullptr)
        displaced_->SetEnabledFlag(true);
    direction_ = chosen_ = candidate;
    displaced_ = tile;
    tile->base_ = tile->NodePosition();
    // Keeps the neighbour from reacting to the pointer while this tile moves it.
    tile->SetEnabledFlag(false);
    tile->sliding_ = true;
    MoveStarted.emit(this);
}

void TagButton::Follow(float dx, float dy)
{
    const float travel[4] = {-dy, dy, -dx, dx};
    // The threshold is taken off so that the tile starts without a jump: with a threshold of 10, a
    // drag of 25 moves it 15, and never more than one cell.
    const float s = travel[direction_] - static_cast<float>(drag_threshold_);
    current_ = base_;
    if (s <= 0.0f)
        return;
    const float along = std::min(s, CellAlong(direction_));
    current_.x += step_x[direction_] * along;
    current_.y += step_y[direction_] * along;
}

void TagButton::OnMove(const Position& position)
{
    if (!IsEnabled() || sliding_ || grid_ == nullptr)
        return;
    const float dx = press_point_.x - position.x;
    const float dy = press_point_.y - position.y;
    const bool beyond = std::sqrt(dx * dx + dy * dy) > static_cast<float>(drag_threshold_);
    if (beyond && direction_ == none) {
        ChooseDirection(dx, dy);
    } else if (!beyond && direction_ != none) {
        // Back within the threshold, both tiles return to their places. chosen_ is kept, so a
        // release now emits Settled and not Click.
        current_ = base_;
        PlaceNode(current_);
        if (displaced_ != nullptr) {
            displaced_->SetEnabledFlag(true);
            displaced_->PlaceNode(displaced_->base_);
        }
        direction_ = none;
    }
    if (direction_ != none)
        Follow(dx, dy);
}

void TagButton::OnRelease(const Position&)
{
    if (!IsEnabled() || sliding_)
        return;
    if (direction_ == none) {
        if (chosen_ == none)
            Click.emit(this);
        else
            Settled.emit(this);
        return;
    }
    target_ = base_;
    const float moved = std::fabs(step_x[direction_] * (current_.x - base_.x) +
                                  step_y[direction_] * (current_.y - base_.y));
    const float cell = CellAlong(direction_);
    // More than a quarter of a cell completes the move: with a cell of 80, 21 goes on and 20 goes
    // back.
    if (moved > 0.25f * cell) {
        target_.x += step_x[direction_] * cell;
        target_.y += step_y[direction_] * cell;
    } else {
        // The target is still the base, so the steps must point back. Differing from chosen_ also
        // tells FinishSlide that nothing was traded.
        direction_ = reversed(direction_);
    }
    SetEnabledFlag(false);
    sliding_ = true;
}

void TagButton::Update(double dt)
{
    if (direction_ == none)
        return;
    bool complete = false;
    if (!IsEnabled()) {
        const float step = static_cast<float>(slide_speed_) * static_cast<float>(dt);
        current_.x += step_x[direction_] * step;
        current_.y += step_y[direction_] * step;
        const float remaining =
            step_x[direction_] * (target_.x - current_.x) + step_y[direction_] * (target_.y - current_.y);
        // Zero or less means the target was reached or passed, so the overshoot of a long frame is
        // cut off.
        if (remaining <= 0.0f) {
            current_ = target_;
            complete = true;
        }
    }
    PlaceNode(current_);
    if (displaced_ != nullptr)
        displaced_->PlaceNode({displaced_->base_.x - (current_.x - base_.x),
                               displaced_->base_.y - (current_.y - base_.y)});
    if (complete)
        FinishSlide();
}

void TagButton::FinishSlide()
{
    if (direction_ == chosen_ && grid_ != nullptr) {
        if (displaced_ != nullptr) {
            grid_->TileMoved(column_, row_, NeighbourColumn(direction_), NeighbourRow(direction_));
            std::swap(GetBounds(), displaced_->GetBounds());
            std::swap(MutableSetRect(), displaced_->MutableSetRect());
        }
        Moved.emit(this);
    }
    if (displaced_ != nullptr)
        displaced_->SetEnabledFlag(true);
    // Cleared before Settled, so a listener finds the tile at rest and enabled.
    direction_ = none;
    SetEnabledFlag(true);
    press_point_ = {base_.x + GetSetRect().width / 2.0f, base_.y + GetSetRect().height / 2.0f};
    Settled.emit(this);
}

} // namespace game::controls
