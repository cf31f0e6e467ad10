/*
 * Makes circular bodies in two ways: from XML, where CircleLoader fills the Circle and
 * NodeLoader::Build creates the body, or at once from a radius and centre in the constructor. Both
 * convert pixels to metres in MakeShape, test the shape with ShapeIsSound before a body exists,
 * and link the body through Adopt.
 */
#include "physics/circle.h"

#include <box2d/box2d.h>

#include "checks.h"
#include "fixture_def_loader.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "physics/node_loader.h"
#include "physics/world.h"

namespace physics {

namespace {

std::unique_ptr<b2CircleShape> MakeShape(float radius, const norv::math::Vector2<float>& center, float pixels)
{
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_radius = radius / pixels;
    shape->m_p.Set(center.x / pixels, center.y / pixels);
    return shape;
}

} // namespace

// "Radius" (required) and "Center", pixels.
class CircleLoader : public NodeLoader {
public:
    explicit CircleLoader(Circle& circle) : NodeLoader(circle), circle_(circle) {}

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override
    {
        if (name == "Radius")
            return has_radius_ = norv::converter::convert(value, &circle_.radius_);
        if (name == "Center")
            return norv::converter::convert(value, &circle_.center_);
        return NodeLoader::OnAttribute(parser, name, value);
    }

protected:
    bool CreateShape(std::unique_ptr<b2Shape>& shape) override
    {
        // has_radius_ stays false when the attribute is absent or its conversion fails, and either
        // case makes Build refuse the element.
        if (!has_radius_ || !(circle_.radius_ > 0))
            return false;
        shape = MakeShape(circle_.radius_, circle_.center_, PixelsInMeter());
        return true;
    }

private:
    Circle& circle_;
    bool has_radius_ = false;
};

Circle::Circle(World* world) : Node(world) {}

Circle::Circle(World* world, float radius, const norv::math::Vector2<float>& center)
    : Node(world), radius_(radius), center_(center)
{
    const std::unique_ptr<b2CircleShape> shape = MakeShape(radius, center, world->GetPixelsInMeter());
    b2FixtureDef def;
    ResetFixtureDef(def);
    def.density = 1;
    def.friction = 0;
    // Checked before CreateBody, so a throw leaves no body in the Box2D world; the Node base
    // destructor still takes the node off the world's list.
    if (!(radius > 0) || !checks::ShapeIsSound(*shape, def.density))
        throw norv::Gluck("physics::Circle::Circle", "The radius and centre make no sound circle");
    // A default definition gives a static body at the origin. The centre is an offset inside the
    // shape, not the body's position.
    b2BodyDef body;
    // Adopt sets body_, which CreateFixture needs below. Box2D clones the shape, so the local one
    // may die on return.
    Adopt(world->GetB2World().CreateBody(&body));
    def.shape = shape.get();
    body_->CreateFixture(&def);
}

const norv::Atom& Circle::ElementName()
{
    static const norv::Atom name("Circle");
    return name;
}

std::unique_ptr<NodeLoader> Circle::CreateLoader()
{
    return std::make_unique<CircleLoader>(*this);
}

norv::math::Vector2<float> Circle::GetSize()
{
    // The bounding square in pixels: a radius of 10 gives 20 x 20.
    return {2 * radius_, 2 * radius_};
}

} // namespace physics
