// Loading a world from its "World" XML.

#include <memory>

#include <box2d/box2d.h>

#include "checks.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"
#include "physics/factory.h"
#include "physics/joint.h"
#include "physics/node.h"
#include "physics/node_loader.h"
#include "physics/unknown_joint.h"
#include "physics/world.h"

namespace physics {

namespace {

// Both 0 and the maximum are accepted; a refused value leaves target unchanged.
bool ReadIterations(const norv::String& value, int& target)
{
    int iterations = 0;
    if (!norv::converter::convert(value, &iterations) || iterations < 0 || iterations > World::max_iterations)
        return checks::Refuse("World", "iterations must be a whole number from 0 to 100");
    target = iterations;
    return true;
}

} // namespace

std::unique_ptr<World> World::CreateFromResource(const norv::FilesystemString& name)
{
    const char* const where = "physics::World::CreateFromResource";
    const char* const what = "Failed to load physics world from resource";
    const std::unique_ptr<norv::resource::Resource> stream = norv::xml::open_document(name);
    if (stream == nullptr)
        throw norv::GluckBadResource(where, what, name);
    // Held by a unique_ptr from the start, so a failed load destroys the half-read world on the
    // way out.
    std::unique_ptr<World> world(new World);
    // Stays false when the parser throws a Gluck, so a thrown failure and a refused element end in
    // the same exception below. Other exception types pass straight through.
    bool loaded = false;
    try {
        norv::xml::StreamResource parser(stream.get(), name);
        norv::xml::Root root(*world, "World");
        loaded = parser.parse(root);
    } catch (const norv::Gluck& failure) {
        // Malformed XML fails like any other part of the file.
        norv::log_wrapped(failure);
    }
    if (!loaded)
        throw norv::GluckBadResource(where, what, name);
    return world;
}

bool World::OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name, const norv::String& value)
{
    if (name == "Gravity") {
        norv::math::Vector2<float> gravity;
        // The same finiteness test that SetGravity makes, done first so that bad text is refused
        // here instead of throwing there.
        if (!norv::converter::convert(value, &gravity) || !checks::Finite(b2Vec2(gravity.x, gravity.y)))
            return checks::Refuse("World", "Gravity must be two finite numbers");
        SetGravity(gravity);
        return true;
    }
    if (name == "PixelsInMeter") {
        float pixels = 0;
        // Zero is refused because positions and anchors are divided by this value. XML puts
        // attributes ahead of child elements, so the scale is set before the children are read.
        if (!norv::converter::convert(value, &pixels) || !checks::Finite(pixels) || pixels <= 0)
            return checks::Refuse("World", "PixelsInMeter must be a finite number above 0");
        pixels_in_meter_ = pixels;
        return true;
    }
    if (name == "VelocityIterations")
        return ReadIterations(value, velocity_iterations_);
    if (name == "PositionIterations")
        return ReadIterations(value, position_iterations_);
    return ObjectANSI::OnAttribute(parser, name, value);
}

bool World::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    const norv::Atom element(name);
    // The result is dropped: the call is made for its effect alone, ahead of the question to
    // Creator. JointFactory below is used the same way.
    NodeFactory::Instance();
    // Null means that the element is no node kind, and the joint kinds are tried next.
    if (Node* node = Creator<Node>::Instance().Create(element, this)) {
        // Counted before the test, so exactly max_loaded_bodies are let through and the next one
        // fails the load.
        if (++loaded_nodes_ > max_loaded_bodies)
            return checks::Refuse("World", "too many bodies");
        const std::unique_ptr<NodeLoader> loader = node->CreateLoader();
        if (!parser.ParseObject(*loader))
            return false;
        // Counted as built: a later "Bullet" element overrides an earlier one.
        if (node->GetBody()->IsBullet() && ++loaded_bullets_ > max_loaded_bullets)
            return checks::Refuse("World", "too many bullets");
        return true;
    }
    if (element == UnknownJoint::ElementName()) {
        if (++loaded_joints_ > max_loaded_joints)
            return checks::Refuse("World", "too many joints");
        // The wrapper lives only for this parse; the concrete joint it makes is what stays for
        // OnEndNode.
        const std::unique_ptr<UnknownJoint> wrapper = std::make_unique<UnknownJoint>(this);
        return parser.ParseObject(*wrapper);
    }
    JointFactory::Instance();
    if (Joint* joint = Creator<Joint>::Instance().Create(element, this)) {
        // Shares its counter with the "Joint" elements above, so the limit holds for both
        // spellings together.
        if (++loaded_joints_ > max_loaded_joints)
            return checks::Refuse("World", "too many joints");
        return parser.ParseObject(*joint);
    }
    return ObjectANSI::OnNode(parser, name);
}

bool World::OnEndNode(norv::xml::StreamResourceImpl& parser)
{
    // Joints are created only when the whole element has been read, so a joint may stand in the
    // file before the bodies it links. The first one that fails refuses the world.
    for (Joint* joint : joints_) {
        if (!joint->Create())
            return checks::Refuse("World", "a joint's bodies are missing or cannot be joined");
    }
    return ObjectANSI::OnEndNode(parser);
}

} // namespace physics
