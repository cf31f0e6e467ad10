/*
 * Turns a body element into a Box2D body in two phases. During parsing, attributes go to the node,
 * and children to def_, mass_ and the node's fixture definition. At the end of the element
 * OnEndNode runs Build, which checks everything, then creates the body, has the node adopt it,
 * adds the fixture and applies an explicit mass. Subclasses take part by overriding CreateShape
 * and passing on attributes they do not know.
 */
#include "physics/node_loader.h"

#include <box2d/box2d.h>

#include "checks.h"
#include "fixture_def_loader.h"
#include "norv/core/converter.h"
#include "physics/node.h"
#include "physics/world.h"
#include "value_loader.h"

namespace physics {

namespace {

bool BodyDefIsSound(const b2BodyDef& def)
{
    using checks::Finite;
    return Finite(def.position) && Finite(def.linearVelocity) && Finite(def.angle) && Finite(def.angularVelocity) &&
           Finite(def.linearDamping) && def.linearDamping >= 0 && Finite(def.angularDamping) &&
           def.angularDamping >= 0 && Finite(def.gravityScale);
}

// Density 0 is accepted; ShapeIsSound then skips its test of the mass.
bool FixtureDefIsSound(const b2FixtureDef& def)
{
    using checks::Finite;
    return Finite(def.friction) && def.friction >= 0 && Finite(def.restitution) && def.restitution >= 0 &&
           Finite(def.density) && def.density >= 0;
}

} // namespace

// Children left out of the element keep Box2D's defaults: a static, awake body at the origin with
// a gravity scale of 1.
NodeLoader::NodeLoader(Node& node) : node_(node), def_(std::make_unique<b2BodyDef>()) {}

NodeLoader::~NodeLoader() = default;

float NodeLoader::PixelsInMeter() const
{
    return node_.world_->GetPixelsInMeter();
}

bool NodeLoader::OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                             const norv::String& value)
{
    if (name == "Name")
        return norv::converter::convert(value, &node_.name_);
    if (name == "SceneNode")
        return norv::converter::convert(value, &node_.scene_node_name_);
    if (name == "Attached")
        return norv::converter::convert(value, &node_.attached_);
    return ObjectANSI::OnAttribute(parser, name, value);
}

bool NodeLoader::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    b2BodyDef& def = *def_;
    if (name == "BodyType")
        return LoadValue(parser, def.type);
    if (name == "Position")
        return LoadMetres(parser, def.position, PixelsInMeter());
    // Angles and angular velocity are stored unscaled, in radians as Box2D takes them; only
    // lengths go through PixelsInMeter.
    if (name == "Rotation")
        return LoadValue(parser, def.angle);
    if (name == "LinearVelocity")
        return LoadMetres(parser, def.linearVelocity, PixelsInMeter());
    if (name == "AngularVelocity")
        return LoadValue(parser, def.angularVelocity);
    if (name == "LinearDamping")
        return LoadValue(parser, def.linearDamping);
    if (name == "AngularDamping")
        return LoadValue(parser, def.angularDamping);
    if (name == "AllowSleep")
        return LoadValue(parser, def.allowSleep);
    if (name == "Awake")
        return LoadValue(parser, def.awake);
    if (name == "FixedRotation")
        return LoadValue(parser, def.fixedRotation);
    if (name == "Bullet")
        return LoadValue(parser, def.bullet);
    if (name == "Active")
        return LoadValue(parser, def.enabled);
    if (name == "GravityScale")
        return LoadValue(parser, def.gravityScale);
    if (name == "Mass")
        return LoadValue(parser, mass_);
    if (name == "Fixture") {
        // A second "Fixture" replaces the first.
        node_.fixture_def_ = std::make_unique<b2FixtureDef>();
        // Reset before parsing, so that children missing from the element hold known defaults.
        ResetFixtureDef(*node_.fixture_def_);
        FixtureDefLoader loader(*node_.fixture_def_);
        return parser.ParseObject(loader);
    }
    return ObjectANSI::OnNode(parser, name);
}

// Used when there is no "Fixture" element. It gives density 1 and friction 0, whereas an empty
// "Fixture" element keeps Box2D's own density 0 and friction 0.2.
std::unique_ptr<b2FixtureDef> NodeLoader::CreateFixtureDef()
{
    auto def = std::make_unique<b2FixtureDef>();
    ResetFixtureDef(*def);
    def->density = 1;
    def->friction = 0;
    return def;
}

// Success with a null shape means a body without a fixture; false makes Build refuse the element.
bool NodeLoader::CreateShape(std::unique_ptr<b2Shape>& shape)
{
    shape.reset();
    return true;
}

bool NodeLoader::OnEndNode(norv::xml::StreamResourceImpl& parser)
{
    // A refused body returns false here and the base class is not called.
    return Build() && ObjectANSI::OnEndNode(parser);
}

// Everything is checked before Box2D sees any of it, so a refused element
// leaves no body behind.
bool NodeLoader::Build()
{
    // Used only in log messages, where an unnamed node appears as "body".
    const norv::String element = node_.name_ == norv::Atom() ? norv::String("body") : node_.name_.get_name();
    b2BodyDef& def = *def_;
    if (!BodyDefIsSound(def))
        return checks::Refuse(element, "body values must be finite, dampings not negative");
    if (!b2IsValid(mass_))
        return checks::Refuse(element, "Mass must be a finite number");
    // Moved out of the node, so the definition is freed when Build returns, whether it succeeds or
    // refuses.
    std::unique_ptr<b2FixtureDef> fixture_def = std::move(node_.fixture_def_);
    if (fixture_def == nullptr)
        fixture_def = CreateFixtureDef();
    if (!FixtureDefIsSound(*fixture_def))
        return checks::Refuse(element, "density, friction and restitution must be finite and not negative");
    // A shape already held by the node takes precedence; CreateShape is asked only when there is
    // none.
    std::unique_ptr<b2Shape> shape = std::move(node_.shape_);
    if (shape == nullptr && !CreateShape(shape))
        return checks::Refuse(element, "the shape's size is missing or not a positive number");
    if (shape != nullptr && !checks::ShapeIsSound(*shape, fixture_def->density))
        return checks::Refuse(element, "the shape has no area or no sound mass");

    // Adopt must come before the lines below, which use body_. It also takes the starting pixel
    // position from the new body.
    node_.Adopt(node_.world_->GetB2World().CreateBody(&def));
    if (shape != nullptr) {
        // Box2D copies the shape into the fixture, so the local one may be freed on return.
        fixture_def->shape = shape.get();
        node_.body_->CreateFixture(fixture_def.get());
    }
    // Must follow CreateFixture, which recomputes the body's mass from density and would overwrite
    // this one. SetMass also makes the body dynamic whatever "BodyType" said; with a mass of 0 or
    // less, the type and the mass from density stand.
    if (mass_ > 0)
        node_.SetMass(mass_);
    return true;
}

} // namespace physics
