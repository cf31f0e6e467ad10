/*
 * Loads a rectangular body from XML and lets its centre be moved once the body exists. BoxLoader
 * writes the parsed pixel values straight into the Box. When the element ends, NodeLoader::Build
 * calls CreateShape, which turns them into metres through MakeShape. SetCenter rebuilds the shape
 * with the same helper, so loading and moving share one conversion.
 */
#include "physics/box.h"

#include <box2d/box2d.h>

#include "checks.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "physics/node_loader.h"
#include "physics/world.h"

namespace physics {

namespace {

// SetAsBox takes half extents, hence the division by 2: 64 x 32 pixels at 32 pixels per metre give
// half sizes of 1 and 0.5 metres.
b2PolygonShape MakeShape(float width, float height, const norv::math::Vector2<float>& center, float pixels)
{
    b2PolygonShape shape;
    shape.SetAsBox(width / 2 / pixels, height / 2 / pixels, b2Vec2(center.x / pixels, center.y / pixels), 0);
    return shape;
}

} // namespace

// "Width" and "Height", or both at once as "Size" (required), and "Center",
// pixels.
class BoxLoader : public NodeLoader {
public:
    explicit BoxLoader(Box& box) : NodeLoader(box), box_(box) {}

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override
    {
        if (name == "Width")
            return has_width_ = norv::converter::convert(value, &box_.width_);
        if (name == "Height")
            return has_height_ = norv::converter::convert(value, &box_.height_);
        // "Size" stands for both attributes, so it sets both flags. The value is parsed into a
        // local first, so a failed conversion leaves the box's sizes untouched.
        if (name == "Size") {
            norv::math::Vector2<float> size;
            if (!norv::converter::convert(value, &size))
                return false;
            box_.width_ = size.x;
            box_.height_ = size.y;
            return has_width_ = has_height_ = true;
        }
        if (name == "Center")
            return norv::converter::convert(value, &box_.center_);
        return NodeLoader::OnAttribute(parser, name, value);
    }

protected:
    bool CreateShape(std::unique_ptr<b2Shape>& shape) override
    {
        // Written as !(x > 0) so that NaN is refused together with zero and negative sizes; x <= 0
        // would let NaN through.
        if (!has_width_ || !has_height_ || !(box_.width_ > 0) || !(box_.height_ > 0))
            return false;
        shape = std::make_unique<b2PolygonShape>(MakeShape(box_.width_, box_.height_, box_.center_, PixelsInMeter()));
        return true;
    }

private:
    Box& box_;
    bool has_width_ = false;
    bool has_height_ = false;
};

Box::Box(World* world) : Node(world) {}

const norv::Atom& Box::ElementName()
{
    static const norv::Atom name("Box");
    return name;
}

std::unique_ptr<NodeLoader> Box::CreateLoader()
{
    return std::make_unique<BoxLoader>(*this);
}

void Box::SetCenter(const norv::math::Vector2<float>& center)
{
    // The type check guards the casts to b2PolygonShape: Build prefers a shape already held in
    // shape_, which need not be a polygon.
    b2Fixture* fixture = body_ != nullptr ? body_->GetFixtureList() : nullptr;
    if (fixture == nullptr || fixture->GetType() != b2Shape::e_polygon)
        return;
    // The new shape is built and checked apart from the live one, so a throw leaves both the
    // fixture and center_ as they were.
    const b2PolygonShape shape = MakeShape(width_, height_, center, world_->GetPixelsInMeter());
    if (!checks::ShapeIsSound(shape, fixture->GetDensity()))
        throw norv::Gluck("physics::Box::SetCenter", "The box has no area around that centre");
    *static_cast<b2PolygonShape*>(fixture->GetShape()) = shape;
    center_ = center;
}

norv::math::Vector2<float> Box::GetCenter()
{
    // The answer comes from the centroid of the shape Box2D holds, scaled back to pixels, and not
    // from center_. Without a polygon fixture it is a default vector.
    b2Fixture* fixture = body_ != nullptr ? body_->GetFixtureList() : nullptr;
    if (fixture == nullptr || fixture->GetType() != b2Shape::e_polygon)
        return {};
    const b2Vec2& centroid = static_cast<const b2PolygonShape*>(fixture->GetShape())->m_centroid;
    const float pixels = world_->GetPixelsInMeter();
    return {centroid.x * pixels, centroid.y * pixels};
}

norv::math::Vector2<float> Box::GetSize()
{
    return {width_, height_};
}

} // namespace physics
