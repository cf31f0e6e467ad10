#pragma once
// A round body: the shape of every creature of the game.

#include "physics/node.h"

namespace physics {

class Circle : public Node {
public:
    // Made by the node factory; the body comes with the loaded element.
    explicit Circle(World* world);
    // A static body at the origin with a circle of the radius (pixels) at the
    // centre (pixels, body frame): density 1, friction 0, restitution 0.
    // Throws norv::Gluck when the radius or centre would make no sound shape.
    Circle(World* world, float radius, const norv::math::Vector2<float>& center);

    // "Circle".
    static const norv::Atom& ElementName();

    std::unique_ptr<NodeLoader> CreateLoader() override;
    norv::math::Vector2<float> GetSize() override;

    float GetRadius() const { return radius_; }

private:
    friend class CircleLoader;

    float radius_ = 0;
    norv::math::Vector2<float> center_;
};

} // namespace physics
