/*
 * Holds what the joint classes share: registration with the world, the two ends and the creation
 * of the Box2D joint. Create finds both nodes, fills the definition that the subclass returns from
 * Definition, lets Prepare check and complete it, and only then calls Box2D.
 */
#include "physics/joint.h"

#include <box2d/box2d.h>

#include "norv/core/converter.h"
#include "physics/node.h"
#include "physics/world.h"
#include "value_loader.h"

namespace physics {

Joint::Joint(World* world) : world_(world)
{
    world_->AddJoint(this);
}

Joint::~Joint()
{
    if (joint_ != nullptr)
        world_->GetB2World().DestroyJoint(joint_);
    world_->RemoveJoint(this);
}

float Joint::PixelsInMeter() const
{
    return world_->GetPixelsInMeter();
}

bool Joint::Create()
{
    // Calling again after success is harmless and makes no second joint.
    if (joint_ != nullptr)
        return true;
    // A node given directly wins over a name, so a joint built in code needs no named bodies.
    Node* a = node_a_ != nullptr ? node_a_ : world_->FindNode(body_a_);
    Node* b = node_b_ != nullptr ? node_b_ : world_->FindNode(body_b_);
    b2JointDef* def = Definition();
    // Box2D asserts on a joint from a body to itself.
    if (a == nullptr || b == nullptr || a == b || a->GetBody() == nullptr || b->GetBody() == nullptr ||
        def == nullptr)
        return false;
    // The bodies must be set before Prepare, which reads their masses from the definition to
    // compute stiffness.
    def->bodyA = a->GetBody();
    def->bodyB = b->GetBody();
    def->collideConnected = collide_connected_;
    if (!Prepare())
        return false;
    def->userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = world_->GetB2World().CreateJoint(def);
    return true;
}

bool Joint::OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name, const norv::String& value)
{
    if (name == "Name")
        return norv::converter::convert(value, &name_);
    return ObjectANSI::OnAttribute(parser, name, value);
}

bool Joint::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "BodyA")
        return LoadValue(parser, body_a_);
    if (name == "BodyB")
        return LoadValue(parser, body_b_);
    if (name == "CollideConnected")
        return LoadValue(parser, collide_connected_);
    return ObjectANSI::OnNode(parser, name);
}

// Copies the name and the ends but not joint_ or the subclass's definition, so this joint keeps
// its own settings and still needs its own Create.
void Joint::TakeLinks(const Joint& from)
{
    name_ = from.name_;
    body_a_ = from.body_a_;
    body_b_ = from.body_b_;
    node_a_ = from.node_a_;
    node_b_ = from.node_b_;
    collide_connected_ = from.collide_connected_;
}

} // namespace physics
