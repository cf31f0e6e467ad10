// Bodies and fixtures as the world file describes them.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "physics/box.h"
#include "physics/circle.h"
#include "physics_test_support.h"

namespace physics {
namespace {

using testing_support::body;
using testing_support::PhysicsTest;

using NodeTest = PhysicsTest;

// With no child elements the body takes plain zeros and the static type, but its fixture does not
// take Box2D's own defaults: density is 1 and friction 0, where a bare b2FixtureDef has density 0
// and friction 0.2. The next test meets those other values.
TEST_F(NodeTest, ABodyWithoutChildrenIsStaticAtTheOriginWithTheLoadersFixture)
{
    const auto world = load("<World><Circle Name=\"c\" Radius=\"15\"/></World>");
    const b2Body& b = *body(*world, "c").GetBody();
    EXPECT_EQ(b.GetType(), b2_staticBody);
    EXPECT_EQ(b.GetPosition().x, 0.0f);
    EXPECT_EQ(b.GetPosition().y, 0.0f);
    EXPECT_EQ(b.GetAngle(), 0.0f);
    // Nothing in the file turns Awake off; a static body simply does not count as awake.
    EXPECT_TRUE(b.IsAwake() == false);
    EXPECT_TRUE(b.IsSleepingAllowed());
    EXPECT_TRUE(b.IsEnabled());
    const b2Fixture& f = *b.GetFixtureList();
    EXPECT_EQ(f.GetDensity(), 1.0f);
    EXPECT_EQ(f.GetFriction(), 0.0f);
    EXPECT_EQ(f.GetRestitution(), 0.0f);
    EXPECT_FALSE(f.IsSensor());
    EXPECT_EQ(f.GetFilterData().categoryBits, 1);
    EXPECT_EQ(f.GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(f.GetFilterData().groupIndex, 0);
    // One fixture and no more. Box2D puts a new fixture at the head of the list, so a leftover one
    // would show up here as the next.
    EXPECT_EQ(f.GetNext(), nullptr);
    // The cast drops the const that this test put on the reference. FromBody must lead back to the
    // same node that FindNode gives, which is how Box2D callbacks can reach the owner of a body.
    EXPECT_EQ(Node::FromBody(const_cast<b2Body*>(&b)), &body(*world, "c"));
}

// The presence of a Fixture element decides which defaults apply, not its content. Once it is
// there, whatever it leaves out comes from Box2D and not from the values checked in the test
// above.
TEST_F(NodeTest, AFixtureElementStartsFromBox2DsDefaults)
{
    const auto world = load("<World><Circle Name=\"empty\" Radius=\"15\"><Fixture/></Circle>"
                            "<Circle Name=\"full\" Radius=\"15\"><Fixture><Density Value=\"2.5\"/>"
                            "<Friction Value=\"0.5\"/><Restitution Value=\"0.25\"/><IsSensor Value=\"True\"/>"
                            "<Group Value=\"-3\"/></Fixture></Circle>"
                            "<Circle Name=\"second\" Radius=\"15\"><Fixture><Density Value=\"7\"/></Fixture>"
                            "<Fixture><Friction Value=\"0.75\"/></Fixture></Circle></World>");
    // An empty element is enough to turn density 1 into 0 and friction 0 into 0.2.
    const b2Fixture& empty = *body(*world, "empty").GetBody()->GetFixtureList();
    EXPECT_EQ(empty.GetDensity(), 0.0f);
    EXPECT_FLOAT_EQ(empty.GetFriction(), 0.2f);
    EXPECT_EQ(empty.GetFilterData().categoryBits, 1);
    EXPECT_EQ(empty.GetFilterData().maskBits, 0xFFFF);
    const b2Fixture& full = *body(*world, "full").GetBody()->GetFixtureList();
    EXPECT_FLOAT_EQ(full.GetDensity(), 2.5f);
    EXPECT_FLOAT_EQ(full.GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(full.GetRestitution(), 0.25f);
    EXPECT_TRUE(full.IsSensor());
    // The sign has to survive loading: in Box2D fixtures sharing a negative group never collide,
    // while those sharing a positive one always do.
    EXPECT_EQ(full.GetFilterData().groupIndex, -3);
    // The second "Fixture" replaces the first whole.
    const b2Fixture& second = *body(*world, "second").GetBody()->GetFixtureList();
    // The density 7 of the first element is gone, and 0 is the default again, so the two elements
    // are not merged.
    EXPECT_EQ(second.GetDensity(), 0.0f);
    EXPECT_FLOAT_EQ(second.GetFriction(), 0.75f);
}

// Lengths and linear velocities are given in pixels and divided by 30, the default scale. Angles,
// angular velocity, damping and gravity scale go through unchanged.
TEST_F(NodeTest, BodyChildrenFillTheBodyDefinition)
{
    // Position 60 -90 becomes 2 and -3 m, and velocity 3 6 becomes 0.1 and 0.2 m/s. The flags are
    // spelt in several ways on purpose: words in mixed case as well as 0 and 1.
    const auto world = load("<World><Box Name=\"b\" Width=\"30\" Height=\"15\">"
                            "<BodyType Value=\"KinematicBody\"/><Position Value=\"60 -90\"/>"
                            "<Rotation Value=\"0.5\"/><LinearVelocity Value=\"3 6\"/>"
                            "<AngularVelocity Value=\"-1.5\"/><LinearDamping Value=\"0.25\"/>"
                            "<AngularDamping Value=\"0.75\"/><AllowSleep Value=\"false\"/><Awake Value=\"0\"/>"
                            "<FixedRotation Value=\"TRUE\"/><Bullet Value=\"1\"/><Active Value=\"FALSE\"/>"
                            "<GravityScale Value=\"-2\"/></Box></World>");
    const b2Body& b = *body(*world, "b").GetBody();
    EXPECT_EQ(b.GetType(), b2_kinematicBody);
    EXPECT_FLOAT_EQ(b.GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(b.GetPosition().y, -3.0f);
    EXPECT_FLOAT_EQ(b.GetAngle(), 0.5f);
    EXPECT_FLOAT_EQ(b.GetLinearVelocity().x, 0.1f);
    EXPECT_FLOAT_EQ(b.GetLinearVelocity().y, 0.2f);
    EXPECT_FLOAT_EQ(b.GetAngularVelocity(), -1.5f);
    EXPECT_FLOAT_EQ(b.GetLinearDamping(), 0.25f);
    EXPECT_FLOAT_EQ(b.GetAngularDamping(), 0.75f);
    EXPECT_FALSE(b.IsSleepingAllowed());
    EXPECT_TRUE(b.IsFixedRotation());
    EXPECT_TRUE(b.IsBullet());
    // The file's Active is what Box2D calls enabled.
    EXPECT_FALSE(b.IsEnabled());
    EXPECT_FLOAT_EQ(b.GetGravityScale(), -2.0f);
}

TEST_F(NodeTest, APositiveMassMakesTheBodyDynamicWhateverItsType)
{
    // A mass above zero wins even over an explicit StaticBody. A mass of zero or below changes
    // nothing about the type, so DynamicBody stays dynamic and KinematicBody stays kinematic.
    const struct {
        const char* children;
        b2BodyType type;
        float mass;
    } cases[] = {
        {"", b2_staticBody, 0},
        {"<Mass Value=\"0.1\"/>", b2_dynamicBody, 0.1f},
        {"<BodyType Value=\"StaticBody\"/><Mass Value=\"0.1\"/>", b2_dynamicBody, 0.1f},
        {"<BodyType Value=\"DynamicBody\"/><Mass Value=\"0\"/>", b2_dynamicBody, 0},
        {"<BodyType Value=\"DynamicBody\"/><Mass Value=\"-2\"/>", b2_dynamicBody, 0},
        {"<BodyType Value=\"KinematicBody\"/><Mass Value=\"0\"/>", b2_kinematicBody, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        const auto world = load(std::string("<World><Circle Name=\"c\" Radius=\"15\">") + c.children +
                                "</Circle></World>");
        const b2Body& b = *body(*world, "c").GetBody();
        EXPECT_EQ(b.GetType(), c.type);
        // A zero in the table means that the mass is not compared; such rows check the type alone.
        if (c.mass > 0) {
            EXPECT_FLOAT_EQ(b.GetMass(), c.mass);
        }
    }
}

TEST_F(NodeTest, BoxAndCircleKnowTheirSizeAndCentre)
{
    const auto world = load("<World><Box Name=\"sized\" Size=\"40 20\" Center=\"6 3\"/>"
                            "<Box Name=\"wide\" Width=\"90\" Height=\"30\"/>"
                            "<Circle Name=\"c\" Radius=\"12\" Center=\"3 0\"/><Node Name=\"n\"/></World>");
    // The cast is unchecked and holds because the file makes "sized" from a Box element.
    auto& sized = static_cast<Box&>(body(*world, "sized"));
    EXPECT_FLOAT_EQ(sized.GetSize().x, 40);
    EXPECT_FLOAT_EQ(sized.GetSize().y, 20);
    EXPECT_NEAR(sized.GetCenter().x, 6, 1e-4);
    EXPECT_NEAR(sized.GetCenter().y, 3, 1e-4);
    sized.SetCenter({-15, 0});
    EXPECT_NEAR(sized.GetCenter().x, -15, 1e-4);
    // The shape is read after SetCenter, so this checks the polygon Box2D collides with and not
    // just the centre the Box reports. Vertex 2 is the upper right corner: centre -15 plus half
    // the width of 40 gives 5 px, or 1/6 m.
    const auto& shape = *static_cast<const b2PolygonShape*>(sized.GetBody()->GetFixtureList()->GetShape());
    EXPECT_NEAR(shape.m_vertices[2].x, (-15 + 20) / 30.0f, 1e-6);
    EXPECT_FLOAT_EQ(body(*world, "wide").GetSize().x, 90);
    auto& circle = static_cast<Circle&>(body(*world, "c"));
    // A circle's size is its diameter, 2 x 12 px, while the shape keeps the radius, 12 / 30 = 0.4
    // m.
    EXPECT_FLOAT_EQ(circle.GetSize().x, 24);
    EXPECT_FLOAT_EQ(circle.GetBody()->GetFixtureList()->GetShape()->m_radius, 0.4f);
    EXPECT_FLOAT_EQ(static_cast<const b2CircleShape*>(circle.GetBody()->GetFixtureList()->GetShape())->m_p.x, 0.1f);
    // A plain node is a body without a fixture.
    Node& plain = body(*world, "n");
    // An assertion rather than an expectation, because the next line dereferences the body.
    ASSERT_NE(plain.GetBody(), nullptr);
    EXPECT_EQ(plain.GetBody()->GetFixtureList(), nullptr);
    EXPECT_FLOAT_EQ(plain.GetSize().x, 0);
    EXPECT_FLOAT_EQ(plain.GetCenter().x, 0);
}

TEST_F(NodeTest, ACircleBuiltInCodeIsStaticAtTheOriginUntilPlaced)
{
    const auto world = empty_world();
    // Declared after the world, so it is destroyed before the world its body lives in.
    Circle circle(world.get(), 35, {0, 0});
    const b2Body& b = *circle.GetBody();
    EXPECT_EQ(b.GetType(), b2_staticBody);
    EXPECT_EQ(b.GetPosition().x, 0.0f);
    const b2Fixture& f = *b.GetFixtureList();
    EXPECT_FLOAT_EQ(f.GetShape()->m_radius, 35 / 30.0f);
    EXPECT_EQ(f.GetDensity(), 1.0f);
    EXPECT_EQ(f.GetFriction(), 0.0f);
    EXPECT_EQ(f.GetFilterData().maskBits, 0xFFFF);
    EXPECT_EQ(Node::FromBody(const_cast<b2Body*>(&b)), &circle);

    circle.SetPosition({90, 60});
    EXPECT_FLOAT_EQ(b.GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(b.GetPosition().y, 2.0f);
    circle.SetMass(0.1f);
    EXPECT_EQ(b.GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(b.GetMass(), 0.1f);
    // Unlike a Mass of 0 in a file, which leaves a DynamicBody dynamic, SetMass(0) takes the body
    // back to static.
    circle.SetMass(0);
    EXPECT_EQ(b.GetType(), b2_staticBody);
}

TEST_F(NodeTest, SetMassGivesACentredShapeNoRotationalInertia)
{
    // Without gravity the impulse below is the one thing that moves the bodies.
    const auto world = empty_world("0 0");
    Circle weighed(world.get(), 30, {0, 0});
    weighed.SetMass(0.1f);
    Circle dense(world.get(), 30, {0, 0});
    // 300 px is 10 m, far enough to keep two circles of 1 m radius from touching.
    dense.SetPosition({300, 0});
    dense.GetBody()->SetType(b2_dynamicBody);
    for (Circle* circle : {&weighed, &dense}) {
        b2Body& b = *circle->GetBody();
        // The upward hit lands 0.5 m right of the centre, a positive turning impulse of 0.05 for
        // both.
        b.ApplyLinearImpulse(b2Vec2(0, 0.1f), b.GetPosition() + b2Vec2(0.5f, 0), true);
    }
    step(*world, 1);
    // Exactly zero can be asked for: with no inertia Box2D uses an inverse inertia of 0, so the
    // hit adds no spin at all.
    EXPECT_EQ(weighed.GetBody()->GetAngularVelocity(), 0.0f);
    EXPECT_GT(weighed.GetBody()->GetLinearVelocity().y, 0.0f);
    // Box2D's own mass from density turns the same hit into a spin.
    EXPECT_GT(dense.GetBody()->GetAngularVelocity(), 0.0f);
}

TEST_F(NodeTest, ABodyWithAnOffCentreShapeKeepsAnInertia)
{
    const auto world = empty_world("0 0");
    // 30 px puts the centre of the shape 1 m from the body's origin, so |c|^2 is 1.
    Circle off(world.get(), 10, {30, 0});
    // GetInertia answers about the body's origin, not the centre of mass. With m = 0.1 that is the
    // 0.1 kept about the centre plus m |c|^2 = 0.1, together 0.2.
    off.SetMass(0.1f);
    // Box2D is handed 2 m |c|^2 and keeps m |c|^2 about the centre of mass.
    EXPECT_NEAR(off.GetBody()->GetInertia(), 0.1f * 1.0f * 2, 1e-5);
}

} // namespace
} // namespace physics
