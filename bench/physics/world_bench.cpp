// 300 creatures linked by springs, built and stepped as the game does it:
// circles made in code with a mass of 0.1 kg and no rotational inertia, links
// at 0.85 to 1 link length with 7.5 Hz and damping ratio 0.5, the playfield's
// floor and walls, 30 px/m, 8 and 3 iterations, 60 steps a second. Each
// iteration builds the world and steps it for two seconds, through the engine
// (scene nodes written back, contacts read, springs refreshed) and through
// Box2D alone. Target: the engine takes at most 1.1 times as long.

#include <cfloat>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "norv/animate/soul.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/resource/memory_resource.h"
#include "norv/resource/resource_manager.h"
#include "physics/circle.h"
#include "physics/distance_joint.h"
#include "physics/world.h"

namespace {

// Both benchmarks build the same scene from the same constants, position() and links(), so a
// change there reaches both. The playfield and the solver iterations are written twice, once in
// the document the engine loads and once in the Box2D calls, and have to be kept equal by hand. In
// each iteration the bodies are created and placed first, then linked in pairs, then stepped.
// Building is inside the timing on both sides.
constexpr float pixels_in_meter = 30;
constexpr double dt = 1.0 / 60;
constexpr int steps = 120;
// Reference lengths at a screen scale of 0.5, so that 300 fit the field.
constexpr float radius = 35 * 0.5f;
// 42.5 pixels, so the allowed range of a link is 36.125 to 42.5. Neighbours start 40 apart, inside
// that range, and circles of radius 17.5 start without touching.
constexpr float link_length = 85 * 0.5f;
constexpr int columns = 20;
constexpr int rows = 15;
constexpr float spacing = 40;

const char playfield[] = R"(<World Gravity="0 -10" PixelsInMeter="30" VelocityIterations="8" PositionIterations="3">
  <Box Name="Floor" Size="1160 100"><Position Value="480 -50"/></Box>
  <Box Name="LeftWall" Size="100 1920"><Position Value="-50 640"/></Box>
  <Box Name="RightWall" Size="100 1920"><Position Value="1010 640"/></Box>
</World>)";

struct Pixel {
    float x, y;
};

// Fills the grid row by row, upwards from (100, 60): creature 21 is in column 1 of row 1, at (140,
// 100).
Pixel position(int i)
{
    return {100 + spacing * static_cast<float>(i % columns), 60 + spacing * static_cast<float>(i / columns)};
}

// Each creature with its right and upper neighbours.
std::vector<std::pair<int, int>> links()
{
    // The first test stops the last column from linking to the start of the next row, the second
    // stops the top row. That gives 15 * 19 + 20 * 14 = 565 links.
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < columns * rows; ++i) {
        if (i % columns + 1 < columns)
            pairs.emplace_back(i, i + 1);
        if (i + columns < columns * rows)
            pairs.emplace_back(i, i + columns);
    }
    return pairs;
}

// Answers any name with the playfield document, so the file name asked for does not matter.
class DocumentSource : public norv::resource::Source {
public:
    bool list(norv::resource::Lister&, const norv::FilesystemString&) override { return false; }
    std::unique_ptr<norv::resource::Resource> open(const norv::FilesystemString&) override
    {
        // The minus 1 leaves out the literal's terminating null, which is not part of the
        // document.
        return std::make_unique<norv::resource::MemoryResource>(std::vector<char>(playfield, playfield + sizeof playfield - 1));
    }
};

void BM_EngineWorld(benchmark::State& state)
{
    const norv::animate::Soul::Creator souls;
    const norv::resource::Creator resources([] { return std::make_unique<DocumentSource>(); });
    const auto pairs = links();
    for (auto _ : state) {
        // Declared before the world, so it is destroyed after it: the nodes the shapes are
        // attached to outlast the world.
        norv::lib3d::node::RootNode root("root");
        const auto world = physics::World::CreateFromResource(norv::FilesystemString("data/main.world", true));
        std::vector<physics::Circle*> shapes;
        for (int i = 0; i < columns * rows; ++i) {
            auto* shape = new physics::Circle(world.get(), radius, {0, 0});
            shape->Attach(new norv::lib3d::node::Node(norv::Atom("shape"), &root), false);
            shape->SetWorldFrameWriteBack(false);
            const Pixel at = position(i);
            shape->SetPosition({at.x, at.y});
            shape->SetMass(0.1f);
            shapes.push_back(shape);
        }
        // A separate pass, because a link needs both shapes to exist and to be in position:
        // creature 0 links to creature 20, which is made much later.
        for (const auto& [a, b] : pairs) {
            auto* link = new physics::DistanceJoint(world.get(), shapes[a], shapes[b], shapes[a]->GetPixelPosition(),
                                                    shapes[b]->GetPixelPosition(), 0.85f * link_length, link_length);
            link->SetFrequencyHz(7.5f);
            link->SetDampingRatio(0.5f);
            link->Create();
        }
        for (int i = 0; i < steps; ++i)
            world->Step(dt);
        benchmark::DoNotOptimize(shapes.front()->GetPixelPosition());
    }
}
BENCHMARK(BM_EngineWorld)->Unit(benchmark::kMillisecond);

// Takes the centre and full size in pixels; SetAsBox wants half sizes in metres. The floor, 100
// high and centred at -50, thus has its top at 0. The body keeps Box2D's default static type, so
// its density gives it no mass.
b2Body* bare_box(b2World& world, float x, float y, float width, float height)
{
    b2BodyDef def;
    def.position.Set(x / pixels_in_meter, y / pixels_in_meter);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(width / 2 / pixels_in_meter, height / 2 / pixels_in_meter);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 0;
    body->CreateFixture(&fixture);
    return body;
}

void BM_BareBox2D(benchmark::State& state)
{
    const auto pairs = links();
    for (auto _ : state) {
        b2World world(b2Vec2(0, -10));
        bare_box(world, 480, -50, 1160, 100);
        bare_box(world, -50, 640, 100, 1920);
        bare_box(world, 1010, 640, 100, 1920);
        std::vector<b2Body*> bodies;
        for (int i = 0; i < columns * rows; ++i) {
            b2BodyDef def;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape shape;
            shape.m_radius = radius / pixels_in_meter;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1;
            fixture.friction = 0;
            body->CreateFixture(&fixture);
            const Pixel at = position(i);
            body->SetTransform(b2Vec2(at.x / pixels_in_meter, at.y / pixels_in_meter), 0);
            // SetType computes a mass from the fixture's density, and SetMassData ignores a body
            // that is not dynamic. The mass of 0.1 therefore has to be set after the type. With
            // zero inertia, contacts and links cannot turn the circle.
            body->SetType(b2_dynamicBody);
            const b2MassData mass{0.1f, b2Vec2(0, 0), 0};
            body->SetMassData(&mass);
            bodies.push_back(body);
        }
        for (const auto& [a, b] : pairs) {
            b2DistanceJointDef def;
            def.Initialize(bodies[a], bodies[b], bodies[a]->GetPosition(), bodies[b]->GetPosition());
            // The starting distance of 40 pixels is 1.333 m, between the bounds of about 1.204 and
            // 1.417, so it passes unchanged.
            def.length = b2Clamp(def.length, 0.85f * link_length / pixels_in_meter, link_length / pixels_in_meter);
            // Equal limits would make the joint a rigid rod; this wide range leaves the distance
            // to the spring.
            def.minLength = 0;
            def.maxLength = FLT_MAX;
            // Box2D's default is false, which would let linked circles pass through each other.
            def.collideConnected = true;
            // Derives the spring from the masses of both bodies, so these must be set already. Two
            // masses of 0.1 act as 0.05, which gives a stiffness of about 111 and a damping of
            // about 2.36.
            b2LinearStiffness(def.stiffness, def.damping, 7.5f, 0.5f, def.bodyA, def.bodyB);
            world.CreateJoint(&def);
        }
        // 8 velocity and 3 position iterations, as in the playfield document.
        for (int i = 0; i < steps; ++i)
            world.Step(static_cast<float>(dt), 8, 3);
        benchmark::DoNotOptimize(bodies.front()->GetPosition());
    }
}
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMillisecond);

} // namespace
