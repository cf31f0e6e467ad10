/*
 * Rebuilds a Box2D world inside a new one by reading each object through its getters into a fresh
 * definition, and counts the bodies awake in a world. Bodies come first with their fixtures and
 * mass, then the joints, which need both of their bodies to exist; a map from source body to copy
 * links the two passes. The source is only read. The caller owns the returned world, which owns
 * everything created in it.
 */
#include "bare_world.h"

#include <map>

namespace level_bench {

// Walks the whole body list at each call; a world without bodies gives 0.
double AwakeBodies(b2World& world)
{
    int awake = 0;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        awake += body->IsAwake() ? 1 : 0;
    return awake;
}

std::unique_ptr<b2World> CopyWorld(b2World& source)
{
    auto copy = std::make_unique<b2World>(source.GetGravity());
    copy->SetAllowSleeping(source.GetAllowSleeping());
    copy->SetWarmStarting(source.GetWarmStarting());
    copy->SetContinuousPhysics(source.GetContinuousPhysics());
    std::map<const b2Body*, b2Body*> bodies;
    for (b2Body* body = source.GetBodyList(); body != nullptr; body = body->GetNext()) {
        // Fields not assigned below keep Box2D's defaults; user data is one of them.
        b2BodyDef definition;
        definition.type = body->GetType();
        definition.position = body->GetPosition();
        definition.angle = body->GetAngle();
        definition.linearVelocity = body->GetLinearVelocity();
        definition.angularVelocity = body->GetAngularVelocity();
        definition.linearDamping = body->GetLinearDamping();
        definition.angularDamping = body->GetAngularDamping();
        definition.allowSleep = body->IsSleepingAllowed();
        definition.awake = body->IsAwake();
        definition.fixedRotation = body->IsFixedRotation();
        definition.bullet = body->IsBullet();
        definition.enabled = body->IsEnabled();
        definition.gravityScale = body->GetGravityScale();
        b2Body* made = copy->CreateBody(&definition);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
            b2FixtureDef shape;
            // CreateFixture clones the shape, so the copy does not depend on the source's fixtures
            // afterwards.
            shape.shape = fixture->GetShape();
            shape.friction = fixture->GetFriction();
            shape.restitution = fixture->GetRestitution();
            shape.density = fixture->GetDensity();
            shape.isSensor = fixture->IsSensor();
            shape.filter = fixture->GetFilterData();
            made->CreateFixture(&shape);
        }
        // Must follow the fixtures: creating one with density recomputes the body's mass, which
        // would overwrite values set earlier.
        b2MassData mass;
        body->GetMassData(&mass);
        made->SetMassData(&mass);
        bodies[body] = made;
    }
    for (b2Joint* joint = source.GetJointList(); joint != nullptr; joint = joint->GetNext()) {
        // Other joint types are left out of the copy. The check also makes the cast below valid.
        if (joint->GetType() != e_distanceJoint)
            continue;
        const auto* distance = static_cast<const b2DistanceJoint*>(joint);
        b2DistanceJointDef definition;
        // Every source body was mapped above, so at() finds both ends.
        definition.bodyA = bodies.at(joint->GetBodyA());
        definition.bodyB = bodies.at(joint->GetBodyB());
        definition.localAnchorA = distance->GetLocalAnchorA();
        definition.localAnchorB = distance->GetLocalAnchorB();
        definition.length = distance->GetLength();
        definition.minLength = distance->GetMinLength();
        definition.maxLength = distance->GetMaxLength();
        definition.stiffness = distance->GetStiffness();
        definition.damping = distance->GetDamping();
        definition.collideConnected = joint->GetCollideConnected();
        copy->CreateJoint(&definition);
    }
    return copy;
}

} // namespace level_bench
