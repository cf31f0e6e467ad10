// Joints as the world file and the game describe them.

#include <cfloat>
#include <cstring>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "norv/core/trackable.h"
#include "norv/resource/memory_resource.h"
#include "norv/xml/stream_resource.h"
#include "physics/circle.h"
#include "physics/distance_joint.h"
#include "physics/joint_type.h"
#include "physics/mouse_joint.h"
#include "physics/revolute_joint.h"
#include "physics/unknown_joint.h"
#include "physics_test_support.h"

namespace physics {
namespace {

using testing_support::body;
using testing_support::PhysicsTest;

using JointTest = PhysicsTest;

// The expected numbers below rest on this pair. At 30 px to the metre the centres are 3 m apart,
// unlike the lengths the joints ask for, so a length taken from the positions would show. Two
// masses of 0.1 kg give the spring mass 0.1 * 0.1 / (0.1 + 0.1) = 0.05 kg.
const char ball_pair[] = "<Circle Name=\"a\" Radius=\"10\"><Mass Value=\"0.1\"/></Circle>"
                         "<Circle Name=\"b\" Radius=\"10\"><Position Value=\"90 0\"/><Mass Value=\"0.1\"/></Circle>";

// The balls come first, so the world's nodes are a and then b, and the joints keep the order of
// the text given. The first piece has to be a std::string, since two character arrays can't be
// added.
std::string with_balls(const std::string& joints)
{
    return std::string("<World>") + ball_pair + joints + "</World>";
}

// The rows hold the words in table order with the number of their enum value. The numbers agree
// with Box2D's b2JointType, where 0 is the unknown joint and 1 the revolute one.
TEST(JointTypeTest, TheTypeWordsAreTheTablesOwn)
{
    const struct {
        const char* word;
        int number;
    } rows[] = {{"Revolute", 1}, {"Prismatic", 2}, {"Distance", 3}, {"Pulley", 4}, {"Mouse", 5},
                {"Gear", 6},     {"Wheel", 7},     {"Weld", 8},     {"Friction", 9}, {"Rope", 10}};
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        // The word is passed as a range whose end lies just past its last letter, so the
        // terminating zero is not part of it.
        const auto* found = norv::lookup_word(joint_type_names, row.word, row.word + std::strlen(row.word));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(static_cast<int>(found->value), row.number);
        // Comparing addresses checks the order as well as the content: the word found must be the
        // very entry at the row's own index. A table with two entries swapped would fail here even
        // if the values matched.
        EXPECT_EQ(found, &joint_type_names[index++]);
    }
    // After ten rows index is 10, so this is the entry behind Rope. Its first and last are equal,
    // an empty word that closes the table; a new word has to go in before it.
    EXPECT_EQ(joint_type_names[index].first, joint_type_names[index].last);
    const char motor[] = "Motor";
    // Motor is five letters long, so motor + 5 is the end of the word. A word that is not in the
    // table gives a null pointer.
    EXPECT_EQ(norv::lookup_word(joint_type_names, motor, motor + 5), nullptr);
}

TEST_F(JointTest, ADistanceJointLoadsAndIsCreatedBetweenItsBodies)
{
    // Lengths and anchors in the file are pixels, while Box2D reports metres: 60 px is 2 m and 3
    // px is 0.1 m. The balls stand 3 m apart, so the 2 m can only come from the Length element.
    const auto world = load(with_balls("<DistanceJoint Name=\"link\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/>"
                                       "<Length Value=\"60\"/><LocalAnchorA Value=\"3 0\"/>"
                                       "<LocalAnchorB Value=\"-3 0\"/></DistanceJoint>"));
    ASSERT_EQ(world->GetJoints().size(), 1u);
    const Joint& joint = *world->GetJoints()[0];
    EXPECT_EQ(testing_support::text(joint.GetName().get_name()), "link");
    // This has to be an ASSERT: the next lines read through the pointer, and an EXPECT would carry
    // on with a null one.
    ASSERT_NE(joint.GetJoint(), nullptr);
    auto& b2 = *static_cast<b2DistanceJoint*>(joint.GetJoint());
    EXPECT_EQ(b2.GetType(), e_distanceJoint);
    EXPECT_EQ(b2.GetBodyA(), body(*world, "a").GetBody());
    EXPECT_EQ(b2.GetBodyB(), body(*world, "b").GetBody());
    EXPECT_FLOAT_EQ(b2.GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(b2.GetLocalAnchorA().x, 0.1f);
    EXPECT_FLOAT_EQ(b2.GetLocalAnchorB().x, -0.1f);
    // Frequency 0: rigid at the length.
    EXPECT_FLOAT_EQ(b2.GetMinLength(), 2.0f);
    EXPECT_FLOAT_EQ(b2.GetMaxLength(), 2.0f);
    // The file does not mention collisions, so this is the engine's default. It differs from
    // Box2D's own, as a b2JointDef starts with collideConnected false.
    EXPECT_TRUE(b2.GetCollideConnected());
}

TEST_F(JointTest, ASpringHasNoLimitsAndTheStiffnessOfItsFrequency)
{
    const auto world = load(with_balls("<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/>"
                                       "<FrequencyHz Value=\"7.5\"/><DampingRatio Value=\"0.5\"/>"
                                       "<CollideConnected Value=\"false\"/></DistanceJoint>"));
    auto& b2 = *static_cast<b2DistanceJoint*>(world->GetJoints()[0]->GetJoint());
    // No Length is given, so the rest length is 1 m and not the 3 m between the balls.
    EXPECT_FLOAT_EQ(b2.GetLength(), 1.0f);
    // Box2D raises a minimum length below b2_linearSlop to that value, so an unlimited spring does
    // not report 0 here. FLT_MAX on the next line stands for no upper limit.
    EXPECT_LE(b2.GetMinLength(), b2_linearSlop);
    EXPECT_EQ(b2.GetMaxLength(), FLT_MAX);
    // Two 0.1 kg bodies: mass 0.05 kg, omega = 2 pi 7.5.
    const float omega = 2 * b2_pi * 7.5f;
    // Stiffness is m omega^2 and damping is 2 m zeta omega. With omega about 47.12 they come to
    // about 111.0 and 2.356.
    EXPECT_NEAR(b2.GetStiffness(), 0.05f * omega * omega, 1e-3);
    EXPECT_NEAR(b2.GetDamping(), 2 * 0.05f * 0.5f * omega, 1e-4);
    EXPECT_FALSE(b2.GetCollideConnected());
}

TEST_F(JointTest, AJointElementWithTypeIsTheKindWhateverTheAttributeOrder)
{
    // The second and third files differ only in whether Name comes before or after Type. A Name
    // that is read before the kind is known still has to reach the joint that is made later.
    const char* const files[] = {
        "<DistanceJoint Name=\"j\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Length Value=\"45\"/>"
        "<FrequencyHz Value=\"2\"/></DistanceJoint>",
        "<Joint Name=\"j\" Type=\"Distance\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Length Value=\"45\"/>"
        "<FrequencyHz Value=\"2\"/></Joint>",
        "<Joint Type=\"Distance\" Name=\"j\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Length Value=\"45\"/>"
        "<FrequencyHz Value=\"2\"/></Joint>",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const auto world = load(with_balls(file));
        ASSERT_EQ(world->GetJoints().size(), 1u);
        // The cast shows that the world lists a real DistanceJoint, whichever element it was
        // written as. With the count of one above, it also shows that no helper joint stays behind
        // after the load.
        auto* joint = dynamic_cast<DistanceJoint*>(world->GetJoints()[0]);
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(testing_support::text(joint->GetName().get_name()), "j");
        // 45 px is 1.5 m, so GetRestLength answers in metres.
        EXPECT_FLOAT_EQ(joint->GetRestLength(), 1.5f);
        EXPECT_EQ(joint->GetFrequencyHz(), 2.0f);
        auto& b2 = *static_cast<b2DistanceJoint*>(joint->GetJoint());
        EXPECT_EQ(b2.GetBodyA(), body(*world, "a").GetBody());
        EXPECT_GT(b2.GetStiffness(), 0.0f);
    }
}

TEST_F(JointTest, RevoluteAndMouseJointsLoadTheirValues)
{
    const auto world = load(with_balls(
        "<Joint Type=\"Revolute\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/><LocalAnchorA Value=\"45 0\"/>"
        "<LocalAnchorB Value=\"-45 0\"/><ReferenceAngle Value=\"0.25\"/><LowerAngle Value=\"-0.5\"/>"
        "<UpperAngle Value=\"0.75\"/><EnableLimit Value=\"true\"/><MaxMotorTorque Value=\"3\"/>"
        "<MotorSpeed Value=\"-2\"/><EnableMotor Value=\"1\"/></Joint>"
        "<MouseJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Target Value=\"120 30\"/><MaxForce Value=\"40\"/>"
        "</MouseJoint>"
        "<Joint Type=\"Mouse\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Frequency Value=\"2\"/>"
        "<Damping Value=\"0\"/></Joint>"));
    ASSERT_EQ(world->GetJoints().size(), 3u);
    // The static_cast does not check the kind. It relies on the world listing the joints in file
    // order: revolute, then the two mouse joints.
    auto& revolute = *static_cast<b2RevoluteJoint*>(world->GetJoints()[0]->GetJoint());
    EXPECT_EQ(revolute.GetType(), e_revoluteJoint);
    // Anchors are scaled, 45 px to 1.5 m, but the angles, the torque and the motor speed below
    // reach Box2D as written.
    EXPECT_FLOAT_EQ(revolute.GetLocalAnchorA().x, 1.5f);
    EXPECT_FLOAT_EQ(revolute.GetLocalAnchorB().x, -1.5f);
    EXPECT_FLOAT_EQ(revolute.GetReferenceAngle(), 0.25f);
    EXPECT_FLOAT_EQ(revolute.GetLowerLimit(), -0.5f);
    EXPECT_FLOAT_EQ(revolute.GetUpperLimit(), 0.75f);
    EXPECT_TRUE(revolute.IsLimitEnabled());
    EXPECT_FLOAT_EQ(revolute.GetMaxMotorTorque(), 3.0f);
    EXPECT_FLOAT_EQ(revolute.GetMotorSpeed(), -2.0f);
    EXPECT_TRUE(revolute.IsMotorEnabled());

    // 5 Hz and 0.7 unless told otherwise, as stiffness for Box2D.
    auto& mouse = *static_cast<b2MouseJoint*>(world->GetJoints()[1]->GetJoint());
    EXPECT_EQ(mouse.GetType(), e_mouseJoint);
    // The target is a position, so it is scaled: 120 and 30 px become 4 and 1 m. The maximum force
    // is not.
    EXPECT_FLOAT_EQ(mouse.GetTarget().x, 4.0f);
    EXPECT_FLOAT_EQ(mouse.GetTarget().y, 1.0f);
    EXPECT_FLOAT_EQ(mouse.GetMaxForce(), 40.0f);
    const float omega = 2 * b2_pi * 5;
    // With the default 5 Hz omega is about 31.4, which gives a stiffness of about 49.3 and, at the
    // default ratio of 0.7, a damping of about 2.2. The mass is the 0.05 kg of the pair, as for a
    // distance joint.
    EXPECT_NEAR(mouse.GetStiffness(), 0.05f * omega * omega, 1e-3);
    EXPECT_NEAR(mouse.GetDamping(), 2 * 0.05f * 0.7f * omega, 1e-4);
    auto& soft = *static_cast<b2MouseJoint*>(world->GetJoints()[2]->GetJoint());
    // At 2 Hz omega is 4 pi, and its square is the 16 pi^2 written here, about 7.9 once multiplied
    // by the mass.
    EXPECT_NEAR(soft.GetStiffness(), 0.05f * 16 * b2_pi * b2_pi, 1e-3);
    // A Damping of 0 in the file must count as given; taking zero for absent would bring back the
    // 0.7.
    EXPECT_EQ(soft.GetDamping(), 0.0f);
}

TEST_F(JointTest, JointsFindBodiesNamedAnywhereInTheFile)
{
    // The joint stands before both of its bodies, so their names can't be resolved at the moment
    // they are read.
    const auto world = load("<World><DistanceJoint><BodyA Value=\"late\"/><BodyB Value=\"later\"/></DistanceJoint>"
                            "<Circle Name=\"late\" Radius=\"5\"/><Box Name=\"later\" Size=\"5 5\"/></World>");
    // at() throws if the load left no joint, where operator[] would read past the end of the list.
    b2Joint* joint = world->GetJoints().at(0)->GetJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->GetBodyA(), body(*world, "late").GetBody());
    EXPECT_EQ(joint->GetBodyB(), body(*world, "later").GetBody());
}

TEST_F(JointTest, ABodyNameHeldTwiceBindsTheFirstInFileOrder)
{
    // BodyA is y so that the joint has two different ends whichever x is chosen.
    const auto world = load("<World><Circle Name=\"x\" Radius=\"5\"/><Circle Name=\"y\" Radius=\"5\">"
                            "<Position Value=\"30 0\"/></Circle><Circle Name=\"x\" Radius=\"5\">"
                            "<Position Value=\"60 0\"/></Circle><DistanceJoint><BodyA Value=\"y\"/>"
                            "<BodyB Value=\"x\"/></DistanceJoint></World>");
    // Nodes are listed in file order, so node 0 is the x without a Position and not the one at 60
    // px.
    EXPECT_EQ(world->GetJoints()[0]->GetJoint()->GetBodyB(), world->GetNodes()[0]->GetBody());
}

TEST_F(JointTest, JoinedBodiesCollideUnlessToldOtherwise)
{
    // The first pass writes no CollideConnected element and so tests the default; the second turns
    // collisions off.
    for (const char* collide : {"", "<CollideConnected Value=\"false\"/>"}) {
        SCOPED_TRACE(collide);
        // A long spring with b shot through a.
        const auto world = load(std::string("<World Gravity=\"0 0\">") +
                                "<Circle Name=\"a\" Radius=\"10\"><Mass Value=\"0.1\"/></Circle>"
                                "<Circle Name=\"b\" Radius=\"10\"><Position Value=\"90 0\"/><Mass Value=\"0.1\"/>"
                                "<LinearVelocity Value=\"-300 0\"/></Circle>"
                                "<DistanceJoint><BodyA Value=\"a\"/><BodyB Value=\"b\"/><Length Value=\"90\"/>"
                                "<FrequencyHz Value=\"0.01\"/>" +
                                collide + "</DistanceJoint></World>");
        // A spring of 0.01 Hz has a period of 100 seconds, so it hardly pulls during these 30
        // steps, and contact is what can stop b.
        step(*world, 30);
        const bool passed = body(*world, "b").GetBody()->GetPosition().x < body(*world, "a").GetBody()->GetPosition().x;
        // b is expected on the far side of a just in the pass that wrote the element. In the other
        // one the circles must meet and b must stay to the right.
        EXPECT_EQ(passed, *collide != '\0');
    }
}

TEST_F(JointTest, ACodeBuiltLinkTakesItsRestLengthFromItsClampedDistance)
{
    const auto world = empty_world("0 0");
    Circle a(world.get(), 10, {});
    Circle b(world.get(), 10, {});
    a.SetPosition({0, 0});
    b.SetPosition({100, 0});
    const struct {
        float minimum, maximum, metres;
    } cases[] = {{0, 60, 2.0f}, {0, 150, 100 / 30.0f}, {120, 150, 4.0f}, {85 * 0.85f, 85, 85 / 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ", " << c.maximum);
        DistanceJoint link(world.get(), &a, &b, {0, 0}, {100, 0}, c.minimum, c.maximum);
        // The rest length is fixed by the constructor: it can be read before Create has made a
        // Box2D joint.
        EXPECT_FLOAT_EQ(link.GetRestLength(), c.metres);
        EXPECT_EQ(link.GetJoint(), nullptr);
        ASSERT_TRUE(link.Create());
        // A second Create succeeds without adding a joint, as the count of one shows.
        ASSERT_TRUE(link.Create());
        EXPECT_EQ(world->GetB2World().GetJointCount(), 1);
    }
    // The link is local to the loop body, so its destructor has taken its Box2D joint out of the
    // world at the end of each pass. This is also why the count above is one in later passes.
    EXPECT_EQ(world->GetB2World().GetJointCount(), 0);
}

TEST_F(JointTest, AJointWhoseBodyDiedFirstOnlyForgetsItsBox2DJoint)
{
    const auto world = empty_world("0 0");
    // This body is on the heap so that it can die before the link. The locals go in reverse order,
    // link, b and then world, which is the ordinary case.
    auto* a = new Circle(world.get(), 10, {});
    Circle b(world.get(), 10, {});
    DistanceJoint link(world.get(), a, &b, {0, 0}, {30, 0}, 0, 100);
    ASSERT_TRUE(link.Create());
    // Box2D destroys a body's joints along with the body. The link must drop its pointer then, or
    // its destructor would destroy the same joint again.
    delete a;
    EXPECT_EQ(link.GetJoint(), nullptr);
    EXPECT_EQ(world->GetB2World().GetJointCount(), 0);
    step(*world, 2);
}

// An owner that did not make the world holds its joint through a tracking
// pointer: the world's end deletes the joint and empties the pointer, and a
// joint its owner deletes first leaves the world's list.
TEST_F(JointTest, ATrackingPointerToAJointEmptiesWhenTheWorldDeletesIt)
{
    auto world = empty_world("0 0");
    // The world's end deletes the bodies too.
    auto* a = new Circle(world.get(), 10, {});
    auto* b = new Circle(world.get(), 10, {});
    b->SetPosition({30, 0});
    // Both joints are made with new and not owned here: the test deletes left itself, and the
    // world's end deletes kept.
    auto* kept = new DistanceJoint(world.get(), a, b, {0, 0}, {30, 0}, 0, 100);
    auto* left = new DistanceJoint(world.get(), a, b, {0, 0}, {30, 0}, 0, 100);
    ASSERT_TRUE(kept->Create());
    ASSERT_TRUE(left->Create());
    norv::TrackingPointer to_kept(kept);
    norv::TrackingPointer to_left(left);
    delete left;
    EXPECT_EQ(to_left.get(), nullptr);
    // Deleting a joint takes it out of the world's list as well as out of Box2D, so the world will
    // not delete it a second time.
    EXPECT_EQ(world->GetJoints(), std::vector<Joint*>{kept});
    EXPECT_EQ(world->GetB2World().GetJointCount(), 1);
    EXPECT_EQ(to_kept.get(), static_cast<norv::Trackable*>(kept));
    world.reset();
    // From here on kept, a and b point to deleted objects; to_kept is the one that may still be
    // asked.
    EXPECT_EQ(to_kept.get(), nullptr);
}

TEST_F(JointTest, AJointElementTakesOneTypeOnly)
{
    const auto world = load("<World/>");
    UnknownJoint wrapper(world.get());
    // OnAttribute needs a parser as an argument. This one reads from an empty resource and is not
    // asked to parse anything.
    norv::resource::MemoryResource nothing(std::vector<char>{});
    norv::xml::StreamResourceImpl parser(&nothing, norv::FilesystemString("nothing", true));
    // The Type attribute makes the real joint at once, and it is held as the wrapper's delegate.
    EXPECT_TRUE(wrapper.OnAttribute(parser, "Type", "Distance"));
    Joint* delegate = wrapper.GetDelegate();
    EXPECT_NE(dynamic_cast<DistanceJoint*>(delegate), nullptr);
    // The second Type is refused by the return value and not by a throw, and the first delegate
    // stays in place.
    EXPECT_FALSE(wrapper.OnAttribute(parser, "Type", "Mouse"));
    EXPECT_EQ(wrapper.GetDelegate(), delegate);
    // The wrapper and its delegate are both in the world's list. A third entry would mean that the
    // refused Type had made a joint after all.
    EXPECT_EQ(world->GetJoints().size(), 2u);
}

TEST_F(JointTest, AJointElementWithoutTypeLeavesNoJoint)
{
    // Both bodies are named and sound, so the load succeeds, but without a Type there is no kind
    // to make and the wrapper itself does not stay in the list.
    const auto world = load(with_balls("<Joint Name=\"nothing\"><BodyA Value=\"a\"/><BodyB Value=\"b\"/></Joint>"));
    EXPECT_TRUE(world->GetJoints().empty());
}

} // namespace
} // namespace physics
