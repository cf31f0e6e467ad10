/*
 * Checks the world itself: what loading a file sets up or refuses, how kinds are made by element
 * name, how the lists of nodes and joints follow births and deaths, and what a step does. Most
 * worlds are loaded from text served from memory, and the results are read from the Box2D objects
 * behind them. Pixels of the file become metres through the world's scale, so expected values are
 * worked out in metres. The last tests change the list of bodies from inside OnStep, which
 * World::Step calls while it walks that list.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "physics/box.h"
#include "physics/circle.h"
#include "physics/distance_joint.h"
#include "physics/factory.h"
#include "physics/joint.h"
#include "physics_test_support.h"

namespace physics {
namespace {

using testing_support::body;
using testing_support::PhysicsTest;

using WorldTest = PhysicsTest;

TEST_F(WorldTest, AFileWithoutAttributesHasTheDefaults)
{
    const auto world = load("<World/>");
    EXPECT_EQ(world->GetGravity().x, 0.0f);
    // A light pull of 1 and not the usual 10, so tests that need a certain gravity name it in
    // their file.
    EXPECT_EQ(world->GetGravity().y, -1.0f);
    EXPECT_EQ(world->GetPixelsInMeter(), 30.0f);
    EXPECT_EQ(world->GetVelocityIterations(), 8);
    EXPECT_EQ(world->GetPositionIterations(), 3);
    EXPECT_TRUE(world->GetNodes().empty());
    EXPECT_TRUE(world->GetJoints().empty());
    EXPECT_FALSE(world->IsGravityPointEnabled());
}

TEST_F(WorldTest, AttributesSetGravityScaleAndIterations)
{
    // The values all differ from the defaults above, so an attribute that was ignored would show.
    const auto world =
        load("<World Gravity=\"1.5 -9.8\" PixelsInMeter=\"60\" VelocityIterations=\"10\" PositionIterations=\"4\"/>");
    EXPECT_FLOAT_EQ(world->GetGravity().x, 1.5f);
    EXPECT_FLOAT_EQ(world->GetGravity().y, -9.8f);
    EXPECT_EQ(world->GetPixelsInMeter(), 60.0f);
    EXPECT_EQ(world->GetVelocityIterations(), 10);
    EXPECT_EQ(world->GetPositionIterations(), 4);
}

TEST_F(WorldTest, EveryFailureOfTheFileIsTheOneErrorNamingTheResource)
{
    // The groups are unknown names, joints whose partner is missing, a wrong root, broken or
    // cut-off XML, bytes that are no text, and numbers out of range. The PNG header is given its
    // length of 16 because it holds NUL bytes, which would end a plain C string early. 1e39 is too
    // large for a float, and 2000000000 still fits a 32-bit int, so it takes a limit and not a
    // parse error to refuse it.
    const std::string files[] = {
        "<World Colour=\"red\"/>",
        "<World><Sphere Radius=\"3\"/></World>",
        "<World><Circle Name=\"a\" Radius=\"3\"/><DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/>"
        "</DistanceJoint></World>",
        "<World><Circle Name=\"a\" Radius=\"3\"/><RevoluteJoint><BodyA Value=\"a\"/></RevoluteJoint></World>",
        "<Scene/>",
        "<World><Circle Radius=\"3\"></World>",
        "not xml at all",
        "",
        "<World><Circle Name=\"a\" Radius=\"3\"><Position Value=\"1 2\"/></Circle><Circ",
        "<World><Box Size=\"5 5\">",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        "<World PixelsInMeter=\"0\"/>",
        "<World PixelsInMeter=\"-30\"/>",
        "<World PixelsInMeter=\"many\"/>",
        "<World PixelsInMeter=\"1e39\"/>",
        "<World Gravity=\"0 1e39\"/>",
        "<World Gravity=\"0\"/>",
        "<World VelocityIterations=\"-1\"/>",
        "<World PositionIterations=\"2000000000\"/>",
        "<World VelocityIterations=\"101\"/>",
    };
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Another kind of exception is not caught there and so fails the test as well.
        expect_load_fails(file);
    }
}

TEST_F(WorldTest, AMissingResourceFailsAlike)
{
    // With no files served, the lookup itself fails before there is any XML to read.
    serve({});
    try {
        // Called directly, because load() would serve a file first.
        World::CreateFromResource(norv::FilesystemString("data/none.world", true));
        ADD_FAILURE() << "no failure";
    } catch (const norv::GluckBadResource& gluck) {
        EXPECT_EQ(testing_support::text(gluck.get_what()), "Failed to load physics world from resource");
        // The error carries the name that was asked for, not a fixed one.
        EXPECT_EQ(testing_support::text(gluck.get_resource().get_text()), "data/none.world");
    }
}

TEST_F(WorldTest, PixelsInMeterScalesEveryBodyAndJointOfTheFile)
{
    // The same pixel numbers are loaded at both scales: 60 px is 2 m at the default of 30 and 1 m
    // at 60. The expectations below are written as parts of that length.
    const char* const bodies = "<Circle Name=\"a\" Radius=\"30\"><Position Value=\"120 60\"/>"
                               "<LinearVelocity Value=\"30 0\"/></Circle>"
                               "<Box Name=\"b\" Size=\"60 30\"><Position Value=\"240 0\"/></Box>"
                               "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Length Value=\"60\"/>"
                               "<LocalAnchorA Value=\"6 0\"/></DistanceJoint>";
    struct Case {
        const char* scale;
        float metres_per_60_pixels;
    };
    for (const Case& c : {Case{"", 2.0f}, Case{" PixelsInMeter=\"60\"", 1.0f}}) {
        SCOPED_TRACE(c.scale);
        const auto world = load(std::string("<World") + c.scale + ">" + bodies + "</World>");
        const float m = c.metres_per_60_pixels;
        const b2Body& a = *body(*world, "a").GetBody();
        EXPECT_FLOAT_EQ(a.GetPosition().x, 2 * m);
        EXPECT_FLOAT_EQ(a.GetPosition().y, m);
        // Velocities are scaled like lengths: 30 px/s is half of the 60 px, so 1 m/s or 0.5 m/s.
        EXPECT_FLOAT_EQ(a.GetLinearVelocity().x, m / 2);
        EXPECT_FLOAT_EQ(a.GetFixtureList()->GetShape()->m_radius, m / 2);
        const auto& box = *static_cast<const b2PolygonShape*>(body(*world, "b").GetBody()->GetFixtureList()->GetShape());
        // The corner lies half a side from the centre, so the 60 x 30 box gives 30 and 15 px, m /
        // 2 and m / 4.
        EXPECT_FLOAT_EQ(box.m_vertices[2].x, m / 2);
        EXPECT_FLOAT_EQ(box.m_vertices[2].y, m / 4);
        const auto& joint = *static_cast<const b2DistanceJoint*>(world->GetJoints().at(0)->GetJoint());
        EXPECT_FLOAT_EQ(joint.GetLength(), m);
        // 6 px is a tenth of 60: 0.2 m at the default scale and 0.1 m at the other.
        EXPECT_FLOAT_EQ(joint.GetLocalAnchorA().x, m / 10);
        // Pixels come back whole, whatever the scale.
        EXPECT_FLOAT_EQ(body(*world, "a").GetPixelPosition().x, 120.0f);
    }
}

TEST_F(WorldTest, TheFactoriesMakeTheRegisteredKindsInTheWorld)
{
    const auto world = load("<World/>");
    NodeFactory::Instance();
    JointFactory::Instance();
    const struct {
        const char* element;
        bool node;
    } kinds[] = {{"Node", true},           {"Box", true},           {"Circle", true},
                 {"DistanceJoint", false}, {"RevoluteJoint", false}, {"MouseJoint", false}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.element);
        if (kind.node) {
            Node* node = Creator<Node>::Instance().Create(norv::Atom(kind.element), world.get());
            ASSERT_NE(node, nullptr);
            // Creating a node also enters it at the end of the world's list, without a separate
            // call to add it.
            EXPECT_EQ(world->GetNodes().back(), node);
            // Deleting takes it out of the world again, which the empty lists at the end confirm.
            delete node;
        } else {
            Joint* joint = Creator<Joint>::Instance().Create(norv::Atom(kind.element), world.get());
            ASSERT_NE(joint, nullptr);
            EXPECT_EQ(world->GetJoints().back(), joint);
            delete joint;
        }
    }
    // A name the creator does not know gives null instead of an error. Bodies and joints are kept
    // apart, so "Circle" means nothing to the joint creator.
    EXPECT_EQ(Creator<Node>::Instance().Create(norv::Atom("Joint"), world.get()), nullptr);
    EXPECT_EQ(Creator<Joint>::Instance().Create(norv::Atom("Circle"), world.get()), nullptr);
    EXPECT_TRUE(world->GetNodes().empty());
    EXPECT_TRUE(world->GetJoints().empty());
}

TEST_F(WorldTest, ListsKeepCreationOrderAndLoseWhatDies)
{
    const auto world = load("<World><Circle Name=\"a\" Radius=\"5\"/><Box Name=\"b\" Size=\"5 5\"/>"
                            "<Node Name=\"c\"/></World>");
    ASSERT_EQ(world->GetNodes().size(), 3u);
    EXPECT_EQ(testing_support::text(world->GetNodes()[0]->GetName().get_name()), "a");
    EXPECT_EQ(testing_support::text(world->GetNodes()[2]->GetName().get_name()), "c");
    // Deleting the middle one closes the gap and keeps the order. The Box2D body goes with its
    // node, so the count there falls from three to two as well.
    delete world->GetNodes()[1];
    ASSERT_EQ(world->GetNodes().size(), 2u);
    EXPECT_EQ(world->GetB2World().GetBodyCount(), 2);
    auto* added = new Circle(world.get(), 10, {});
    // A body made in code joins behind those of the file.
    EXPECT_EQ(world->GetNodes().back(), added);
}

// F = strength x ((dt x (P - p)) / 20) / m / PixelsInMeter, seen as the
// velocity F / m x dt it gives in one step. Strength 100, dt 0.1, P = (300, 0),
// p = (0, 0) at 30 px/m gives 50 N on 0.1 kg; Box2D caps a step's move at 2 m,
// so the cases keep below that.
TEST_F(WorldTest, TheGravityPointPullsDynamicBodiesByItsFormula)
{
    // First row: 100 x (0.1 x 300 / 20) / 1 / 30 = 5 N, which over 0.1 s gives 1 kg a speed of 0.5
    // m/s. Mass divides twice, once in the force and once in the acceleration, so a body of half
    // the mass gains four times the speed. The step's length likewise counts twice.
    const struct {
        float strength;
        double dt;
        float mass;
        float force_x;
    } cases[] = {{100, 0.1, 1, 5}, {1, 0.1, 0.1f, 0.5f}, {100, 0.01, 0.1f, 5}, {40, 0.05, 0.5f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strength << " " << c.dt << " " << c.mass);
        const std::string mass = "<Mass Value=\"" + std::to_string(c.mass) + "\"/>";
        // One body is pulled from the origin, one sits on the point itself, and one is static. The
        // second is the edge case: its distance is zero, so its force must be zero and not a NaN.
        const auto world = load("<World Gravity=\"0 0\"><Circle Name=\"pulled\" Radius=\"10\">" + mass +
                                "</Circle><Circle Name=\"there\" Radius=\"10\"><Position Value=\"300 0\"/>" + mass +
                                "</Circle><Circle Name=\"static\" Radius=\"10\"><Position Value=\"0 300\"/></Circle>"
                                "</World>");
        world->SetGravityPoint(true, {300, 0}, c.strength);
        world->Step(c.dt);
        const b2Vec2 pulled = body(*world, "pulled").GetBody()->GetLinearVelocity();
        EXPECT_NEAR(pulled.x, c.force_x / c.mass * static_cast<float>(c.dt), 1e-4f);
        // Point and body share y = 0, so nothing may leak into the other axis and the comparison
        // can be exact.
        EXPECT_EQ(pulled.y, 0.0f);
        EXPECT_EQ(body(*world, "there").GetBody()->GetLinearVelocity().LengthSquared(), 0.0f);
        EXPECT_FLOAT_EQ(body(*world, "static").GetBody()->GetPosition().y, 10.0f);
    }
}

TEST_F(WorldTest, TheGravityPointPullsFromWhereAnUnboundBodyWasMade)
{
    // The body starts left of the point, so P - p is +300 and the pull goes right: 1 x 1.5 / 0.1 /
    // 30 = 0.5 N, or 0.5 m/s after 0.1 s on 0.1 kg. Without a scene node the pixel position used
    // for p stays that of the file; were it taken as 0, there would be no pull at all.
    const auto world = load("<World Gravity=\"0 0\"><Circle Name=\"c\" Radius=\"10\"><Position Value=\"-300 0\"/>"
                            "<Mass Value=\"0.1\"/></Circle></World>");
    world->SetGravityPoint(true, {0, 0}, 1);
    world->Step(0.1);
    EXPECT_NEAR(body(*world, "c").GetBody()->GetLinearVelocity().x, 0.5f, 1e-4f);
}

TEST_F(WorldTest, TimesAndGravitiesThatAreNoNumbersMoveNothing)
{
    const auto world = load("<World Gravity=\"0 -10\"><Circle Name=\"c\" Radius=\"10\"><Mass Value=\"1\"/>"
                            "</Circle></World>");
    // A NaN, a negative, an infinite and a zero time must each leave the world as it is.
    for (double dt : {double(NAN), -1.0 / 60, double(INFINITY), 0.0})
        world->Step(dt);
    const b2Body& c = *body(*world, "c").GetBody();
    // Gravity acts on this body, so a step that had been taken would have moved it off exactly 0.
    EXPECT_EQ(c.GetPosition().y, 0.0f);
    norv::testing_support::expect_gluck([&] { world->SetGravity({0, NAN}); }, "physics::World::SetGravity",
                                        "Gravity is not a finite number");
    norv::testing_support::expect_gluck([&] { world->SetGravityPoint(true, {0, 0}, INFINITY); },
                                        "physics::World::SetGravityPoint", "The gravity point is not a finite number");
    // The refused call asked for true, yet the point is still off: nothing is stored until the
    // values have passed.
    EXPECT_FALSE(world->IsGravityPointEnabled());
    EXPECT_EQ(world->GetGravity().y, -10.0f);
    EXPECT_EQ(world->PickNode({NAN, 0}), nullptr);
    // An ordinary step still works, so none of the bad values has stayed behind in the world.
    world->Step(1.0 / 60);
    EXPECT_LT(c.GetPosition().y, 0.0f);
}

TEST_F(WorldTest, BodiesMadeOrDeletedDuringAStepKeepTheWalkSound)
{
    // On its step it deletes the bodies before and after it and makes one.
    class Reaper : public Circle {
    public:
        // The list order matters here. The body for before is made as an argument, ahead of the
        // Reaper; then the Circle base enters the Reaper itself, and after_ follows last. The
        // Reaper therefore stands in the middle with a victim on either side.
        Reaper(World* world, Node* before) : Circle(world, 5, {}), before_(before), after_(new Circle(world, 5, {})) {}
        void OnStep(float) override
        {
            delete before_;
            delete after_;
            // Cleared so that the second step deletes null pointers, which does nothing, instead
            // of dead bodies.
            before_ = after_ = nullptr;
            // Made once; without the check the second step would add another body and the final
            // count would be three.
            if (made == nullptr)
                made = new Circle(GetWorld(), 5, {});
        }
        Node* before_;
        Node* after_;
        Node* made = nullptr;
    };
    const auto world = empty_world();
    auto* reaper = new Reaper(world.get(), new Circle(world.get(), 5, {}));
    ASSERT_EQ(world->GetNodes().size(), 3u);
    world->Step(1.0 / 60);
    ASSERT_EQ(world->GetNodes().size(), 2u);
    EXPECT_EQ(world->GetNodes()[0], reaper);
    // The new body went to the end of the list, behind the Reaper that made it.
    EXPECT_EQ(world->GetNodes()[1], reaper->made);
    world->Step(1.0 / 60);
    EXPECT_EQ(world->GetNodes().size(), 2u);
}

// Five bodies count their steps; on its step one deletes another. The walk
// neither skips nor repeats a body that is left.
TEST_F(WorldTest, ABodyDeletedOnAnothersStepLeavesEveryOtherSteppedOnce)
{
    class Counted : public Circle {
    public:
        // The index is taken before the slot is added, so it names the slot pushed next. Index and
        // vector are kept rather than a pointer to the count, because growing the vector may move
        // the counts.
        Counted(World* world, std::vector<int>& steps) : Circle(world, 5, {}), steps_(steps), index_(steps.size())
        {
            steps.push_back(0);
        }
        void OnStep(float) override
        {
            ++steps_[index_];
            // The exchange empties victim before the delete, so the deletion happens once; for
            // bodies without a victim it deletes null, which does nothing.
            delete std::exchange(victim, nullptr);
        }
        Node* victim = nullptr;

    private:
        std::vector<int>& steps_;
        std::size_t index_;
    };
    // The numbers are places in creation order, which is also the order of the walk.
    const struct {
        const char* label;
        std::size_t deleting;
        std::size_t deleted;
    } cases[] = {
        {"the next", 1, 2},
        {"the one before", 3, 2},
        {"the last", 1, 4},
        {"the first", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto world = empty_world();
        std::vector<int> steps;
        std::vector<Counted*> bodies;
        for (int i = 0; i < 5; ++i)
            bodies.push_back(new Counted(world.get(), steps));
        // Set before the step, while both pointers are good. The deleted entry dangles afterwards
        // and is not used again.
        bodies[c.deleting]->victim = bodies[c.deleted];
        world->Step(1.0 / 60);
        std::vector<int> expected(5, 1);
        // A victim standing earlier in the list has already had its step when it dies, so its
        // count is 1; one standing later never gets a step and stays at 0. With 3 deleting 2 the
        // count is 1, with 1 deleting 2 it is 0.
        expected[c.deleted] = c.deleted < c.deleting ? 1 : 0;
        EXPECT_EQ(steps, expected);
        world->Step(1.0 / 60);
        for (int& count : expected)
            ++count;
        // The loop also raised the count of the dead body, which no longer steps, so that one is
        // put back. The others must now stand at exactly 2.
        expected[c.deleted] = c.deleted < c.deleting ? 1 : 0;
        EXPECT_EQ(steps, expected);
    }
}

} // namespace
} // namespace physics
