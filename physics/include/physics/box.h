#pragma once
// A rectangular body: floors, walls and blocks of the playfield.

#include "physics/node.h"

namespace physics {

class Box : public Node {
public:
    explicit Box(World* world);

    // "Box".
    static const norv::Atom& ElementName();

    std::unique_ptr<NodeLoader> CreateLoader() override;
    // Rebuilds the box of the body's fixture around the centre (pixels, body
    // frame) in place; mass and broad phase stay. Throws norv::Gluck when the
    // box would have no area there.
    void SetCenter(const norv::math::Vector2<float>& center) override;
    // The box's centroid, pixels.
    norv::math::Vector2<float> GetCenter() override;
    norv::math::Vector2<float> GetSize() override;

    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }

private:
    friend class BoxLoader;

    float width_ = 0;
    float height_ = 0;
    norv::math::Vector2<float> center_;
};

} // namespace physics
