// How joined bodies move, within tolerances: Box2D's solver is not bound to
// any recorded positions.

#include <cmath>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "physics/circle.h"
#include "physics/distance_joint.h"
#include "physics/mouse_joint.h"
#include "physics_test_support.h"

namespace physics {
namespace {

using testing_support::body;
using testing_support::distance;
using testing_support::PhysicsTest;

using MotionTest = PhysicsTest;

// Two 0.1 kg circles 100 px apart, linked as the game links creatures:
// clamped to 60 px, 7.5 Hz, damping ratio 0.5.
TEST_F(MotionTest, ALinkSettlesAtItsClampedRestLength)
{
    // Without gravity, the spring is the one thing that moves the circles.
    const auto world = empty_world("0 0");
    Circle a(world.get(), 10, {});
    Circle b(world.get(), 10, {});
    a.SetPosition({200, 100});
    b.SetPosition({300, 100});
    a.SetMass(0.1f);
    b.SetMass(0.1f);
    // The positions must be set before this line, because the anchors are read from them here. The
    // 100 px between them exceed the maximum, so the rest length is 60 px, 2 m.
    DistanceJoint link(world.get(), &a, &b, a.GetPixelPosition(), b.GetPixelPosition(), 0, 60);
    link.SetFrequencyHz(7.5f);
    link.SetDampingRatio(0.5f);
    ASSERT_TRUE(link.Create());
    float shortest = 100;
    // 600 steps of 1/60 s are ten seconds. distance() is in metres, so 30 times it gives pixels.
    for (int i = 0; i < 600; ++i) {
        world->Step(1.0 / 60);
        shortest = std::min(shortest, 30 * distance(*a.GetBody(), *b.GetBody()));
    }
    EXPECT_NEAR(30 * distance(*a.GetBody(), *b.GetBody()), 60.0f, 0.5f);
    // A damped spring overshoots on the way.
    EXPECT_LT(shortest, 59.0f);
    // Being at the right distance is not enough: a pair still swinging through it would pass the
    // first check.
    EXPECT_LT(a.GetBody()->GetLinearVelocity().Length(), 0.01f);
}

// Velocities are metres per second, both ways; the gravity scale weighs
// the world's gravity per body, and a negative one lifts it.
TEST_F(MotionTest, AVelocityAndAGravityScaleSetInCodeMoveTheBody)
{
    const auto world = empty_world("0 -10");
    // After one second vy is the scale times -10: a scale of -2 gives 20, upwards.
    const struct {
        float scale;
        float vy; // after one second
    } cases[] = {{1, -10}, {0, 0}, {-2, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        Circle circle(world.get(), 10, {});
        circle.SetMass(0.1f);
        circle.SetGravityScale(c.scale);
        circle.SetLinearVelocity({3, 0});
        // The velocity is read back before stepping, so an error in the units shows here and is
        // not mixed with the motion.
        EXPECT_EQ(circle.GetLinearVelocity().x, 3.0f);
        EXPECT_EQ(circle.GetLinearVelocity().y, 0.0f);
        // 60 steps make one second, so at 3 m/s the circle ends 3 m from where it started.
        step(*world, 60);
        EXPECT_NEAR(circle.GetLinearVelocity().x, 3.0f, 1e-5f);
        EXPECT_NEAR(circle.GetLinearVelocity().y, c.vy, 1e-3f);
        EXPECT_NEAR(circle.GetBody()->GetPosition().x, 3.0f, 1e-4f);
    }
}

TEST_F(MotionTest, VelocitiesAndGravityScalesThatAreNotNumbersAreRefused)
{
    const auto world = empty_world();
    Circle circle(world.get(), 10, {});
    circle.SetMass(0.1f);
    // A sound velocity goes in first, so that the last lines can tell a refused value from one
    // that was stored before the throw.
    circle.SetLinearVelocity({1, 2});
    const float nan = std::nanf("");
    EXPECT_THROW(circle.SetLinearVelocity({nan, 0}), norv::Gluck);
    // The bad number is in y here and in x above, so both components have to be checked.
    EXPECT_THROW(circle.SetLinearVelocity({0, INFINITY}), norv::Gluck);
    EXPECT_THROW(circle.SetGravityScale(nan), norv::Gluck);
    EXPECT_EQ(circle.GetLinearVelocity().x, 1.0f);
    // The scale was not set before, so after the refusal it must still be the 1 it started with.
    EXPECT_EQ(circle.GetBody()->GetGravityScale(), 1.0f);
}

// The spring reads the masses of the moment: after a body's mass changes it
// still settles at its length.
TEST_F(MotionTest, ALinkFollowsAMassChange)
{
    const auto world = empty_world("0 0");
    Circle a(world.get(), 10, {});
    Circle b(world.get(), 10, {});
    b.SetPosition({90, 0});
    a.SetMass(0.1f);
    b.SetMass(0.1f);
    DistanceJoint link(world.get(), &a, &b, {0, 0}, {90, 0}, 0, 60);
    link.SetFrequencyHz(7.5f);
    link.SetDampingRatio(0.5f);
    ASSERT_TRUE(link.Create());
    // The mass changes after Create, so a stiffness worked out once at creation would now be
    // stale.
    a.SetMass(10);
    const float omega = 2 * b2_pi * 7.5f;
    // One step has to pass before the stiffness is read, so that the link can take up the new
    // mass.
    world->Step(1.0 / 60);
    // The spring mass is m1 m2 / (m1 + m2), here about 0.099 kg against 0.05 before, so the
    // stiffness goes from about 111 to about 220.
    const float mass = 10 * 0.1f / 10.1f;
    EXPECT_NEAR(static_cast<b2DistanceJoint*>(link.GetJoint())->GetStiffness(), mass * omega * omega, 1e-2);
    for (int i = 0; i < 600; ++i)
        world->Step(1.0 / 60);
    EXPECT_NEAR(30 * distance(*a.GetBody(), *b.GetBody()), 60.0f, 0.5f);
}

TEST_F(MotionTest, ARigidJointFromTheFileHoldsItsLength)
{
    // The circles start exactly at the joint's length and move straight apart. No FrequencyHz is
    // given, so the joint is rigid and must cancel that motion.
    const auto world = load("<World Gravity=\"0 0\">"
                            "<Circle Name=\"a\" Radius=\"10\"><Mass Value=\"0.1\"/>"
                            "<LinearVelocity Value=\"-30 0\"/></Circle>"
                            "<Circle Name=\"b\" Radius=\"10\"><Position Value=\"60 0\"/><Mass Value=\"0.1\"/>"
                            "<LinearVelocity Value=\"30 0\"/></Circle>"
                            "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Length Value=\"60\"/>"
                            "</DistanceJoint></World>");
    // The length is checked after each of the 240 steps, four seconds in all, since a joint that
    // stretched and came back would pass a single check at the end.
    for (int i = 0; i < 240; ++i) {
        world->Step(1.0 / 60);
        ASSERT_NEAR(30 * distance(*body(*world, "a").GetBody(), *body(*world, "b").GetBody()), 60.0f, 0.5f);
    }
}

TEST_F(MotionTest, AJointWithoutLengthRestsAtOneMetre)
{
    // The weight starts 100 px below the hook, so a length taken from the positions would leave it
    // at 200.
    const auto world = load("<World Gravity=\"0 -10\">"
                            "<Node Name=\"hook\"><Position Value=\"0 300\"/></Node>"
                            "<Circle Name=\"weight\" Radius=\"5\"><Position Value=\"0 200\"/><Mass Value=\"1\"/>"
                            "</Circle><DistanceJoint><BodyA Value=\"hook\"/><BodyB Value=\"weight\"/>"
                            "</DistanceJoint></World>");
    step(*world, 120);
    // The hook stays at 300 px and the weight hangs 1 m, 30 px, below it, which is 270.
    EXPECT_NEAR(30 * body(*world, "weight").GetBody()->GetPosition().y, 270.0f, 0.5f);
}

TEST_F(MotionTest, AMouseJointPullsItsBodyToTheTarget)
{
    const auto world = load("<World Gravity=\"0 -10\"><Node Name=\"ground\"/>"
                            "<Circle Name=\"ball\" Radius=\"10\"><Mass Value=\"0.1\"/></Circle>"
                            "<MouseJoint><BodyA Value=\"ground\"/><BodyB Value=\"ball\"/>"
                            "<MaxForce Value=\"100\"/></MouseJoint></World>");
    // Grabbed where it is, the ball is held there against gravity.
    step(*world, 60);
    // The accepted range is -1 to 0 px. A spring of 5 Hz sags by g / omega^2 = 10 / 987, about
    // 0.01 m or 0.3 px, so exactly 0 is not expected.
    EXPECT_NEAR(30.0f * body(*world, "ball").GetBody()->GetPosition().y, -0.5f, 0.5f);
    // The cast relies on the mouse joint being the one joint in the file. SetTarget takes pixels.
    static_cast<MouseJoint*>(world->GetJoints()[0])->SetTarget({90, 60});
    step(*world, 180);
    const b2Vec2 at = 30.0f * body(*world, "ball").GetBody()->GetPosition();
    // Three seconds are enough to arrive, and the tolerance of 1 px has room for the same small
    // sag.
    EXPECT_NEAR(at.x, 90.0f, 1.0f);
    EXPECT_NEAR(at.y, 60.0f, 1.0f);
}

// A disc of radius r hung 60 px (2 m) below its pivot and swinging 0.1 rad
// under g = 10 has the period 2 pi sqrt((L^2 + r^2 / 2) / (g L)) (1 + theta^2
// / 16). The bob has Box2D's inertia from its density: one without any could
// not turn about the pin.
TEST_F(MotionTest, ARevolutePendulumSwingsWithTheRightPeriod)
{
    // The length is in metres, as are the positions Box2D reports; the file needs pixels, hence
    // the factor of 30 in x and y.
    const float length = 2;
    const float angle = 0.1f;
    // The bob starts at about (5.99, -59.70) px. Its anchor is the same vector negated, so the pin
    // falls on the pivot at the origin.
    const float x = 30 * length * std::sin(angle);
    const float y = -30 * length * std::cos(angle);
    const auto world = load("<World Gravity=\"0 -10\"><Node Name=\"pivot\"/>"
                            "<Circle Name=\"bob\" Radius=\"3\"><Position Value=\"" +
                            std::to_string(x) + " " + std::to_string(y) +
                            "\"/><BodyType Value=\"DynamicBody\"/></Circle>"
                            "<RevoluteJoint><BodyA Value=\"pivot\"/><BodyB Value=\"bob\"/><LocalAnchorB Value=\"" +
                            std::to_string(-x) + " " + std::to_string(-y) + "\"/></RevoluteJoint></World>");
    const b2Body& bob = *body(*world, "bob").GetBody();
    const double dt = 1.0 / 60;
    std::vector<double> crossings;
    float previous = bob.GetPosition().x;
    for (int i = 1; i <= 900; ++i) {
        world->Step(dt);
        const float now = bob.GetPosition().x;
        // Only passages from right to left count, which makes one per period. The moment is
        // interpolated between two steps: a previous of 0.002 and a now of -0.001 put it two
        // thirds into the step. Whole steps would give times no finer than 1/60 s.
        if (previous > 0 && now <= 0)
            crossings.push_back(dt * (i - 1 + previous / (previous - now)));
        previous = now;
        // The pin must hold as well: the bob stays within 1 cm of its 2 m.
        EXPECT_NEAR(bob.GetPosition().Length(), length, 0.01f);
    }
    // 900 steps are 15 seconds and a period is about 2.81, so about six crossings are expected.
    // Four are required, and the division below needs at least two.
    ASSERT_GE(crossings.size(), 4u);
    // Crossings at both ends of a span enclose one period fewer than their number, hence the minus
    // one. Averaging over the span evens out the error of single crossings.
    const double period = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    // The radius of 3 px in metres. It adds just 0.005 to the 4 of the squared length.
    const double radius = 0.1;
    const double expected =
        2 * b2_pi * std::sqrt((length * length + radius * radius / 2) / (10.0 * length)) * (1 + angle * angle / 16);
    EXPECT_NEAR(period, expected, 0.02 * expected);
}

} // namespace
} // namespace physics
