#pragma once
// One cannon of the level file: an invisible rectangle that shoots a shape
// of a random kind and colour towards a random point of its destination.

#include "norv/core/atom.h"
#include "norv/lib3d/node/node.h"
#include "norv/math/rect.h"
#include "physics/world.h"
#include "quobble/play/level_loader.h"
#include "quobble/play/level_parameters.h"

class Shape;

class Cannon {
public:
    // The launch speed, in pixels per second x scale.
    static constexpr float LaunchSpeed = 800;

    Cannon(const LevelLoader::CannonRecord& record, physics::World* world, const LevelParameters* parameters);

    // A new shape under the root, named as the cannon, flying towards the
    // destination; with the start on the target it does not move. Draws in
    // this order: start y, start x, target y, target x, kind, colour, bonus.
    Shape* Fire(norv::lib3d::node::Node* root);

    const norv::Atom& GetName() const { return name_; }
    float GetWeight() const { return weight_; }
    const norv::math::Rect<float>& GetArea() const { return area_; }
    const norv::math::Rect<float>& GetDestination() const { return destination_; }

private:
    norv::Atom name_;
    float weight_;
    norv::math::Rect<float> area_;
    norv::math::Rect<float> destination_;
    physics::World* world_;
    const LevelParameters* parameters_;
};
