// One frame of a level holding a settled pile of 300 monsters and the links
// between them: Level::Update with its steps (the world's step with every
// shape's own step, the clean-up, the links' sprites, the link pass over
// the near pairs, the idle watch, the animations), drawing excluded. Against
// it, in the same run, a bare Box2D world holding a copy of the same bodies,
// fixtures and joints, stepped with the same step and iterations. Target:
// the level's frame at most 3 times the bare step.

#include <map>
#include <memory>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "level_bench_stage.h"
#include "physics/world.h"

namespace {

constexpr float frame = 1.0f / 64.0f;
// The pile has fallen and come to rest when every body sleeps; two minutes
// are far more than it needs.
constexpr int settling_frames = 64 * 120;

// The pile's level, played until it has settled; made once for both
// benchmarks and kept to the process's end.
class Pile {
public:
    static Level& Get()
    {
        static Pile& pile = *new Pile;
        return pile.stage_.GetLevel();
    }

private:
    Pile()
    {
        Level& level = stage_.GetLevel();
        for (int i = 0; i < settling_frames && AnyAwake(level); ++i)
            level.Update(frame);
    }

    static bool AnyAwake(Level& level)
    {
        for (b2Body* body = level.GetWorld().GetB2World().GetBodyList(); body != nullptr; body = body->GetNext()) {
            if (body->IsAwake())
                return true;
        }
        return false;
    }

    level_bench::Stage stage_{QUOBBLE_LEVEL_BENCH_FOLDER, 1};
};

// Bodies not asleep: a settled pile sleeps, and a sleeping body costs the
// step nearly nothing, so both sides show how many they stepped.
double AwakeBodies(b2World& world)
{
    int awake = 0;
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        awake += body->IsAwake() ? 1 : 0;
    return awake;
}

// A world of its own holding a copy of every body with its fixtures and
// mass, and every distance joint, as they are now.
std::unique_ptr<b2World> CopyWorld(b2World& source)
{
    auto copy = std::make_unique<b2World>(source.GetGravity());
    copy->SetAllowSleeping(source.GetAllowSleeping());
    copy->SetWarmStarting(source.GetWarmStarting());
    copy->SetContinuousPhysics(source.GetContinuousPhysics());
    std::map<const b2Body*, b2Body*> bodies;
    for (b2Body* body = source.GetBodyList(); body != nullptr; body = body->GetNext()) {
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
            shape.shape = fixture->GetShape();
            shape.friction = fixture->GetFriction();
            shape.restitution = fixture->GetRestitution();
            shape.density = fixture->GetDensity();
            shape.isSensor = fixture->IsSensor();
            shape.filter = fixture->GetFilterData();
            made->CreateFixture(&shape);
        }
        b2MassData mass;
        body->GetMassData(&mass);
        made->SetMassData(&mass);
        bodies[body] = made;
    }
    for (b2Joint* joint = source.GetJointList(); joint != nullptr; joint = joint->GetNext()) {
        if (joint->GetType() != e_distanceJoint)
            continue;
        const auto* distance = static_cast<const b2DistanceJoint*>(joint);
        b2DistanceJointDef definition;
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

void BM_LevelUpdate(benchmark::State& state)
{
    Level& level = Pile::Get();
    for (auto _ : state)
        level.Update(frame);
    state.counters["shapes"] = static_cast<double>(level.GetShapes().size());
    state.counters["links"] = static_cast<double>(level.GetLinks().GetLinkCount());
    state.counters["awake"] = AwakeBodies(level.GetWorld().GetB2World());
}
BENCHMARK(BM_LevelUpdate)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state)
{
    physics::World& world = Pile::Get().GetWorld();
    const std::unique_ptr<b2World> bare = CopyWorld(world.GetB2World());
    for (auto _ : state)
        bare->Step(frame, world.GetVelocityIterations(), world.GetPositionIterations());
    state.counters["bodies"] = static_cast<double>(bare->GetBodyCount());
    state.counters["joints"] = static_cast<double>(bare->GetJointCount());
    state.counters["awake"] = AwakeBodies(*bare);
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

// The same two with sleeping switched off in both worlds: the pile as it
// lies, every body stepped, which is what the solver costs while anything
// in the pile still moves.
void BM_LevelUpdateAwake(benchmark::State& state)
{
    Level& level = Pile::Get();
    b2World& world = level.GetWorld().GetB2World();
    world.SetAllowSleeping(false);
    for (auto _ : state)
        level.Update(frame);
    world.SetAllowSleeping(true);
    state.counters["awake"] = AwakeBodies(world);
}
BENCHMARK(BM_LevelUpdateAwake)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStepAwake(benchmark::State& state)
{
    physics::World& world = Pile::Get().GetWorld();
    const std::unique_ptr<b2World> bare = CopyWorld(world.GetB2World());
    bare->SetAllowSleeping(false);
    for (auto _ : state)
        bare->Step(frame, world.GetVelocityIterations(), world.GetPositionIterations());
    state.counters["awake"] = AwakeBodies(*bare);
}
BENCHMARK(BM_BareBox2DStepAwake)->Unit(benchmark::kMicrosecond);

} // namespace
