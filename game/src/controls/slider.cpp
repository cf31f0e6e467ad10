/*
 * Turns the pointer's x along a track into a value, 0 at the left end and 1 at the right. Update
 * copies the track from the bounds, the handlers measure against that copy, and the next Update
 * passes the value to the fill node.
 */
#include "game/controls/slider.h"

#include <algorithm>

#include "norv/lib3d/node/sprite.h"

namespace game::controls {

const norv::Atom& Slider::TypeName()
{
    static const norv::Atom atom("Slider");
    return atom;
}

void Slider::ReadTrack()
{
    const HitRect& bounds = GetBounds();
    track_left_ = bounds.left;
    track_bottom_ = bounds.bottom;
    track_width_ = bounds.right - bounds.left;
    track_height_ = bounds.top - bounds.bottom;
}

void Slider::Update(double)
{
    ReadTrack();
    if (IsEnabled() && knob_.x != 0.0f && knob_.y != 0.0f && fill_ != nullptr)
        fill_->set_fragment({0.01f, 0.01f, value_, 1.0f});
}

void Slider::Follow(float x)
{
    // Keeps the knob on the track: from 100 with a width of 200, x 150 gives 0.25, and x 350 stops
    // at 300 and gives 1.
    const float knob = std::max(std::min(x, track_left_ + track_width_), track_left_);
    knob_.x = knob;
    // A track of no width has no values: it reads 0.
    value_ = track_width_ > 0.0f ? (knob - track_left_) / track_width_ : 0.0f;
}

void Slider::OnPointerAction(const Position& position)
{
    knob_ = position;
}

void Slider::OnPress(const Position& position)
{
    if (IsEnabled()) {
        knob_ = position;
        value_ = track_width_ > 0.0f ? (position.x - track_left_) / track_width_ : 0.0f;
        ValueChanged.emit(this, value_);
    }
    // Emitted even while disabled, as is Release; Move and the value signals are not.
    Press.emit(this);
}

void Slider::OnMove(const Position& position)
{
    if (!IsEnabled())
        return;
    knob_.y = position.y;
    Follow(position.x);
    ValueChanged.emit(this, value_);
    Move.emit(this);
}

void Slider::OnRelease(const Position& position)
{
    if (IsEnabled()) {
        knob_.y = position.y;
        Follow(position.x);
        ValueChanged.emit(this, value_);
        ReleasedWhileEnabled.emit(this);
    }
    Release.emit(this);
}

} // namespace game::controls
