#pragma once
// The labels that rise from the field (points, combo, bonus): each appears
// whole inside the field, which every window shows, with room above it for
// its rise, and clear of the labels still rising: one that would land on
// another moves up by its own height. Every rising label leaves within 2 s.

#include <memory>
#include <vector>

#include "norv/core/trackable.h"
#include "norv/lib3d/node/text.h"
#include "norv/math/vector2.h"
#include "quobble/kit/base_animation.h"

class RisingLabels {
public:
    // The longest a rising label stays.
    static constexpr float Lifetime = 2.0f;

    // Where the centre of a label (centred both ways, at its present text and
    // scale) goes when asked for at: moved up off the labels still rising,
    // then in from the field's edges for its box and its rise. The label
    // counts as rising from then until it is deleted.
    norv::math::Vector2<float> Place(norv::lib3d::node::Text& label, norv::math::Vector2<float> at, float rise);

    // The combo and end-bonus label's climb: it fades in ("game/level_end.anim")
    // and, after half a second, climbs by height, fading out in its last
    // 0.4 s; the label is deleted at the end.
    static std::unique_ptr<BaseAnimation> Climb(norv::lib3d::node::Node& label, float height);

private:
    std::vector<std::unique_ptr<norv::TrackingPointer>> labels_;
};
