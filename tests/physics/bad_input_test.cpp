// Values that Box2D would assert on (and so end the process) fail the load
// with the engine's error instead; reaching the end of each case shows the
// process lived.

#include <algorithm>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "physics/box.h"
#include "physics/circle.h"
#include "physics/distance_joint.h"
#include "physics_test_support.h"
#include "piled_world.h"

namespace physics {
namespace {

using testing_support::PhysicsTest;

using BadInputTest = PhysicsTest;

// The attributes text is pasted straight after the tag name, so it has to bring its own leading
// space: " PixelsInMeter=\"1e-35\"" gives a World with one attribute, while the same text without
// the space would run into the name.
std::string in_world(const std::string& elements, const char* attributes = "")
{
    return std::string("<World") + attributes + ">" + elements + "</World>";
}

// A ball with a sound radius and mass, so that a refusal comes from what a test adds to it. The
// children follow the Mass element and are written as given, as is the name, so neither may hold
// characters that XML would need escaped.
std::string ball(const std::string& name, const std::string& children = "")
{
    return "<Circle Name=\"" + name + "\" Radius=\"10\"><Mass Value=\"1\"/>" + children + "</Circle>";
}

// The names a and b are what the joints in these tests refer to. With radii of 10 px and centres
// 60 px apart, the balls start with a gap of 40 px.
std::string two_balls()
{
    return ball("a") + ball("b", "<Position Value=\"60 0\"/>");
}

TEST_F(BadInputTest, BodiesBox2DWouldRefuseFailTheLoad)
{
    // Elements stand alone in their world, so a neighbour can't cause the failure. 1e39 is a sound
    // decimal number but lies above the largest float, about 3.4e38, so it can't be held as a
    // finite one. At a centre of 300000 px, 10000 m at 30 px to the metre, the squared distance is
    // 1e8, where neighbouring floats are 8 apart: the tiny shape's own share of the inertia is
    // lost in the rounding.
    const std::string bodies[] = {
        // sizes
        "<Circle Name=\"c\"/>",
        "<Circle Radius=\"0\"/>",
        "<Circle Radius=\"-5\"/>",
        "<Circle Radius=\"1e39\"/>",
        "<Circle Radius=\"wide\"/>",
        "<Box Width=\"30\"/>",
        "<Box Size=\"0 10\"/>",
        "<Box Width=\"10\" Height=\"-10\"/>",
        "<Box Size=\"10\"/>",
        "<Box Size=\"1e39 10\"/>",
        "<Box Size=\"0.00001 0.00001\"><Mass Value=\"1\"/></Box>",
        // a shape too small for its distance from the body's origin to keep
        // an inertia about its centre
        "<Box Size=\"0.01 0.01\" Center=\"300000 0\"/>",
        "<Circle Radius=\"0.01\" Center=\"300000 0\"><BodyType Value=\"DynamicBody\"/></Circle>",
        "<Circle Radius=\"5\" Center=\"1e39 0\"/>",
        // body values
        "<Circle Radius=\"5\"><LinearDamping Value=\"-1\"/></Circle>",
        "<Circle Radius=\"5\"><AngularDamping Value=\"-0.5\"/></Circle>",
        "<Circle Radius=\"5\"><Position Value=\"1e39 0\"/></Circle>",
        "<Circle Radius=\"5\"><Position Value=\"3\"/></Circle>",
        "<Circle Radius=\"5\"><Rotation Value=\"-1e39\"/></Circle>",
        "<Circle Radius=\"5\"><LinearVelocity Value=\"0 1e39\"/></Circle>",
        "<Circle Radius=\"5\"><AngularVelocity Value=\"1e40\"/></Circle>",
        "<Circle Radius=\"5\"><GravityScale Value=\"1e39\"/></Circle>",
        "<Circle Radius=\"5\"><Mass Value=\"1e39\"/></Circle>",
        "<Circle Radius=\"5\"><BodyType Value=\"FloatingBody\"/></Circle>",
        "<Circle Radius=\"5\"><Awake Value=\"maybe\"/></Circle>",
        "<Circle Radius=\"5\"><Position Valu=\"1 2\"/></Circle>",
        "<Circle Radius=\"5\"><Position Value=\"1 2\" Extra=\"3\"/></Circle>",
        "<Circle Radius=\"5\"><Colour Value=\"red\"/></Circle>",
        "<Circle Radius=\"5\" Colour=\"red\"/>",
        "<Node Radius=\"5\"/>",
        "<Box Size=\"5 5\" Attached=\"often\"/>",
        // fixture values
        "<Circle Radius=\"5\"><Fixture><Density Value=\"-1\"/></Fixture></Circle>",
        "<Circle Radius=\"5\"><Fixture><Density Value=\"1e39\"/></Fixture></Circle>",
        "<Circle Radius=\"5\"><Fixture><Friction Value=\"-0.5\"/></Fixture></Circle>",
        "<Circle Radius=\"5\"><Fixture><Restitution Value=\"-1\"/></Fixture></Circle>",
        "<Circle Radius=\"5\"><Fixture><Group Value=\"40000\"/></Fixture></Circle>",
        "<Circle Radius=\"5\"><Fixture><Mass Value=\"1\"/></Fixture></Circle>",
    };
    for (const std::string& element : bodies) {
        // The trace puts the element's text into a failure message; without it the loop would not
        // tell which entry loaded.
        SCOPED_TRACE(element);
        expect_load_fails(in_world(element));
    }
    // A scale so small that pixels overflow in metres.
    expect_load_fails(in_world("<Circle Radius=\"5\"><Position Value=\"1e6 0\"/></Circle>",
                               " PixelsInMeter=\"1e-35\""));
}

TEST_F(BadInputTest, JointsBox2DWouldRefuseFailTheLoad)
{
    // Both balls are sound and come before the joint in the text, so what fails the load is the
    // joint appended to them.
    const std::string two = two_balls();
    // The cases are one body at both ends, values out of range or not finite, a lower angle above
    // the upper one, a child of another joint kind, a Type on an element that already names its
    // kind, and bodies that are absent or unknown. Weld is a word of joint_type_names and still
    // fails here, Cube is not in that table, and the lower-case distance shows that the match
    // minds the case.
    const std::string joints[] = {
        "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"a\"/></DistanceJoint>",
        "<RevoluteJoint><BodyA Value=\"b\"/><BodyB Value=\"b\"/></RevoluteJoint>",
        "<MouseJoint><BodyA Value=\"a\"/><BodyB Value=\"a\"/><MaxForce Value=\"10\"/></MouseJoint>",
        "<Joint Type=\"Distance\"><BodyA Value=\"a\"/><BodyB Value=\"a\"/></Joint>",
        "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><FrequencyHz Value=\"-1\"/></DistanceJoint>",
        "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><FrequencyHz Value=\"4\"/>"
        "<DampingRatio Value=\"-0.5\"/></DistanceJoint>",
        "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Length Value=\"1e39\"/></DistanceJoint>",
        "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><LocalAnchorA Value=\"nan 0\"/></DistanceJoint>",
        "<MouseJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><MaxForce Value=\"-1\"/></MouseJoint>",
        "<MouseJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Frequency Value=\"-5\"/></MouseJoint>",
        "<MouseJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Damping Value=\"-0.7\"/></MouseJoint>",
        "<MouseJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Target Value=\"1e39 0\"/></MouseJoint>",
        "<RevoluteJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><EnableLimit Value=\"true\"/>"
        "<LowerAngle Value=\"1\"/><UpperAngle Value=\"-1\"/></RevoluteJoint>",
        "<RevoluteJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><MotorSpeed Value=\"1e39\"/></RevoluteJoint>",
        "<RevoluteJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Length Value=\"3\"/></RevoluteJoint>",
        "<DistanceJoint Type=\"Distance\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/></DistanceJoint>",
        "<Joint Type=\"Weld\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/></Joint>",
        "<Joint Type=\"Cube\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/></Joint>",
        "<Joint Type=\"distance\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/></Joint>",
        "<Joint><BodyA Value=\"a\"/><Length Value=\"3\"/></Joint>",
        "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"c\"/></DistanceJoint>",
        "<DistanceJoint><BodyA Value=\"a\"/></DistanceJoint>",
    };
    for (const std::string& joint : joints) {
        SCOPED_TRACE(joint);
        expect_load_fails(in_world(two + joint));
    }
}

TEST_F(BadInputTest, AFileOfTooManyBodiesFailsBeforeStepping)
{
    std::string many;
    // The <= makes one body more than the limit: were it 100, i would run from 0 to 100 and write
    // 101 nodes. With < the file would sit exactly on the limit, which
    // TheWorstWorldAFileMayHoldSteps expects to load.
    for (std::size_t i = 0; i <= World::max_loaded_bodies; ++i)
        many += "<Node/>";
    expect_load_fails(in_world(many));
}

TEST_F(BadInputTest, AFileOfTooManyBulletsOrJointsFails)
{
    // The same pile built with exactly max_loaded_bullets loads in TheWorstWorldAFileMayHoldSteps,
    // so these two calls pin the limit from both sides.
    expect_load_fails(testing_support::piled_world(World::max_loaded_bullets + 1));
    std::string joints = two_balls();
    // The joints share one pair of bodies, which keeps the body count at two, so that the limit on
    // joints is the one reached. As above, <= goes one past it.
    for (std::size_t i = 0; i <= World::max_loaded_joints; ++i)
        joints += "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/></DistanceJoint>";
    expect_load_fails(in_world(joints));
}

// A bullet is counted as built, so one whose flag a later element clears is
// not one.
TEST_F(BadInputTest, ABulletClearedAgainIsNotCounted)
{
    std::string bodies;
    // The file sets the flag on max_loaded_bullets + 1 bodies, but body 0 clears its own again,
    // which leaves exactly the limit. If the flag were counted when it is read, this file would be
    // refused.
    for (std::size_t i = 0; i <= World::max_loaded_bullets; ++i)
        bodies += ball("b" + std::to_string(i), i == 0 ? "<Bullet Value=\"true\"/><Bullet Value=\"false\"/>"
                                                       : "<Bullet Value=\"true\"/>");
    // The node count includes the cleared body, so it is one more than the bullet limit.
    EXPECT_EQ(load(in_world(bodies))->GetNodes().size(), World::max_loaded_bullets + 1);
}

// The most a file may ask of a step is still a step: the pile comes apart and
// every body stays a finite number.
TEST_F(BadInputTest, TheWorstWorldAFileMayHoldSteps)
{
    const auto world = load(testing_support::piled_world(World::max_loaded_bullets));
    // These two checks tie the pile to the limits: if a limit is raised and the pile does not grow
    // with it, the test stops here instead of stepping an easier world.
    ASSERT_EQ(world->GetNodes().size(), World::max_loaded_bodies);
    ASSERT_EQ(world->GetJoints().size(), World::max_loaded_joints);
    step(*world, 2);
    float spread = 0;
    for (Node* node : world->GetNodes()) {
        const b2Vec2 at = node->GetBody()->GetPosition();
        // The check has to come before the maximum below. A comparison with a NaN is false, so
        // std::max(spread, NaN) would return spread and hide the bad body.
        ASSERT_TRUE(at.IsValid());
        spread = std::max(spread, at.Length());
    }
    // spread is the greatest distance of a body from the world's origin, in metres; zero would
    // mean that the whole pile still sat on that point.
    EXPECT_GT(spread, 0.0f);
}

TEST_F(BadInputTest, CodeGetsTheEngineErrorForValuesBox2DWouldRefuse)
{
    const auto world = empty_world();
    // The constructor throws, so no circle comes into being. The radius is 0 here; the next case
    // has a positive radius and finite numbers but lies 1e7 px out, too far for a circle of 0.01
    // px.
    norv::testing_support::expect_gluck([&] { Circle(world.get(), 0, {}); }, "physics::Circle::Circle",
                                        "The radius and centre make no sound circle");
    norv::testing_support::expect_gluck([&] { Circle(world.get(), 0.01f, {1e7f, 0}); }, "physics::Circle::Circle",
                                        "The radius and centre make no sound circle");
    // The world lists its nodes by pointer, so a constructor that throws must not leave its entry
    // behind: it would point to an object that no longer exists.
    EXPECT_TRUE(world->GetNodes().empty());
    Circle circle(world.get(), 10, {});
    // The circle itself is sound, which leaves the infinite mass as the one reason for the error.
    norv::testing_support::expect_gluck([&] { circle.SetMass(INFINITY); }, "physics::Node::SetMass",
                                        "Mass is not a finite number");
    const auto boxes = load(in_world("<Box Name=\"b\" Size=\"1 1\"><Mass Value=\"1\"/></Box>"));
    // The box loads at its own centre and is refused only on being moved. Its sides are 1/30 m,
    // and 1e6 px is about 33333 m, whose square is so large that the box's own inertia is lost
    // beside it.
    norv::testing_support::expect_gluck([&] { testing_support::body(*boxes, "b").SetCenter({1e6f, 0}); },
                                        "physics::Box::SetCenter", "The box has no area around that centre");
    // A joint from a body to itself is not made.
    DistanceJoint joint(world.get(), &circle, &circle, {0, 0}, {0, 0}, 0, 100);
    // Here the answer is false and not a thrown error: the DistanceJoint object exists, but it
    // holds no Box2D joint, as the null pointer below confirms.
    EXPECT_FALSE(joint.Create());
    EXPECT_EQ(joint.GetJoint(), nullptr);
}

} // namespace
} // namespace physics
