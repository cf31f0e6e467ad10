/*
 * Turns vertical drags into movement of one node, held within a total range. A press records the
 * start, the first move saves the layer and switches to the panning one, each move applies the
 * change in y since the last event, and release restores the layer.
 */
#include "game/controls/pan_area.h"

#include "norv/lib3d/node/node.h"

namespace game::controls {

const norv::Atom& PanArea::TypeName()
{
    static const norv::Atom atom("PanArea");
    return atom;
}

void PanArea::Update(double) {}

void PanArea::OnPress(const Position& position)
{
    if (IsEnabled())
        last_ = position;
}

void PanArea::OnMove(const Position& position)
{
    if (!IsEnabled() || node_ == nullptr)
        return;
    if (!panning_) {
        saved_layer_ = GetLayer();
        SetLayer(panning_layer);
        panning_ = true;
    }
    const float dy = position.y - last_.y;
    last_ = position;
    Pan(dy);
}

void PanArea::OnRelease(const Position&)
{
    if (!IsEnabled() || !panning_)
        return;
    SetLayer(saved_layer_);
    panning_ = false;
}

void PanArea::Pan(float dy)
{
    // The limit is on the total, not the step: with 90 accumulated and a max_pan of 100, a dy of
    // 25 becomes 10.
    if (accumulated_ + dy > max_pan)
        dy = max_pan - accumulated_;
    else if (accumulated_ + dy < min_pan)
        dy = min_pan - accumulated_;
    if (dy != 0.0f) {
        norv::math::Vector3<float> position = node_->get_position();
        position.y += dy;
        node_->set_position(position);
    }
    accumulated_ += dy;
    Panned.emit(this, dy);
}

} // namespace game::controls
