#pragma once
// One hop of the lightning: from a shape to some of its neighbours. When the
// hop comes up it sends a bolt to each target; it lasts 0.04 s.

#include <cstddef>
#include <vector>

#include "norv/core/trackable.h"
#include "norv/lib3d/node/node.h"
#include "norv/math/vector2.h"
#include "quobble/kit/base_animation.h"

class LightningChain;
class Shape;

class LightningArcs : public BaseAnimation {
public:
    static constexpr float Duration = 0.04f;

    // A shape the lightning joins, watched, with where it was when the hop
    // was made.
    struct End {
        norv::TrackingPointer shape;
        norv::math::Vector2<float> position;
    };

    // A hop without targets yet, with room for up to room of them.
    LightningArcs(Shape& source, norv::lib3d::node::Node* layer, LightningChain& chain, std::size_t room);

    void AddTarget(Shape& target);

    // A pause of its own.
    const void* GetTarget() const override { return this; }
    // The bolts draw themselves.
    void Apply(float) override {}
    // A bolt ("Lightning Element") for every target.
    void Start() override;

    const End& GetSource() const { return source_; }
    const std::vector<End>& GetTargets() const { return targets_; }

private:
    End source_;
    std::vector<End> targets_;
    norv::lib3d::node::Node* layer_;
    LightningChain& chain_;
};

// The shape a lightning end watches, or null once it is deleted.
Shape* TrackedShape(const norv::TrackingPointer& pointer);
