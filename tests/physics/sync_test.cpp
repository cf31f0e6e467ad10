// Bodies and scene nodes moving each other, and the contacts read back.

#include <cmath>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/lib3d/node/node.h"
#include "physics/circle.h"
#include "physics_test_support.h"

namespace physics {
namespace {

using SceneNode = norv::lib3d::node::Node;
using testing_support::body;
using testing_support::PhysicsTest;

using Vector = norv::math::Vector3<float>;

// Adds scene nodes to the shared fixture, so that bodies have something to be bound to. Binding
// goes by name through SetRootNode or directly through Attach.
class SyncTest : public PhysicsTest {
protected:
    SceneNode& scene_node(const char* name, SceneNode* parent = nullptr)
    {
        // The new node hangs below the given parent, or below the fixture's root, where
        // SetRootNode(&root) can find it by name.
        return *new SceneNode(norv::Atom(name), parent != nullptr ? parent : &root);
    }
};

// The signs tell truncation from its neighbours: -2.9 must become -2, where both rounding and
// flooring would give -3, and 2.9 must become 2, where rounding would give 3.
TEST_F(SyncTest, WriteBackTruncatesTowardsZeroToWholePixels)
{
    // Neither circle has a mass, so both are static and stay where the file puts them; what
    // changes during the step is the scene nodes.
    const auto world = load("<World Gravity=\"0 0\">"
                            "<Circle Name=\"right\" SceneNode=\"R\" Radius=\"5\"><Position Value=\"1.5 2.9\"/></Circle>"
                            "<Circle Name=\"left\" SceneNode=\"L\" Radius=\"5\"><Position Value=\"-1.5 -2.9\"/>"
                            "</Circle></World>");
    SceneNode& r = scene_node("R");
    SceneNode& l = scene_node("L");
    // The 7s must be overwritten by the body's place, while the depth of 4 must be kept, since a
    // body knows nothing of z.
    r.set_position({7, 7, 4});
    // Binding comes after the scene nodes are made, because a SceneNode name that is not found is
    // an error.
    for (physics::Node* node : world->GetNodes())
        node->SetRootNode(&root);
    world->Step(1.0 / 60);
    EXPECT_EQ(r.get_position(), (Vector{1, 2, 4}));
    EXPECT_EQ(l.get_position(), (Vector{-1, -2, 0}));
    // The body's own pixel position stays exact.
    EXPECT_FLOAT_EQ(body(*world, "right").GetPixelPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(body(*world, "left").GetPixelPosition().y, -2.9f);
}

TEST_F(SyncTest, SetPositionMovesTheBodyAndWritesTheSceneNode)
{
    const auto world = empty_world();
    Circle circle(world.get(), 35, {});
    SceneNode& picture = scene_node("picture");
    picture.set_position({0, 0, 2.5f});
    // With false the body drives the scene node; with true it would follow the node, as the "hand"
    // test below shows.
    circle.Attach(&picture, false);
    // No step is run in this test: SetPosition itself must write the scene node, 90 60 in pixels,
    // and move the body to 3 2 in metres.
    circle.SetPosition({90, 60});
    EXPECT_FLOAT_EQ(circle.GetBody()->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(circle.GetBody()->GetPosition().y, 2.0f);
    EXPECT_EQ(picture.get_position(), (Vector{90, 60, 2.5f}));
    EXPECT_FLOAT_EQ(circle.GetPixelPosition().x, 90);
    norv::testing_support::expect_gluck([&] { circle.SetPosition({NAN, 0}); }, "physics::Node::SetPosition",
                                        "Position is not a finite number");
    // The refused position left the body where it was, so the check comes before the move.
    EXPECT_FLOAT_EQ(circle.GetBody()->GetPosition().x, 3.0f);
}

TEST_F(SyncTest, WorldFrameAndLocalWriteBackUnderAMovedParent)
{
    // Both circles lie on one spot, which is harmless here: static bodies do not push each other
    // apart.
    const auto world = load("<World Gravity=\"0 0\"><Circle Name=\"a\" Radius=\"5\"><Position Value=\"60 30\"/>"
                            "<Rotation Value=\"0.5\"/></Circle>"
                            "<Circle Name=\"b\" Radius=\"5\"><Position Value=\"60 30\"/><Rotation Value=\"0.5\"/>"
                            "</Circle></World>");
    SceneNode& parent = scene_node("parent");
    // The shift of 100 px is what makes the two ways of writing back give different results.
    parent.set_position({100, 0, 0});
    SceneNode& world_frame = scene_node("world", &parent);
    SceneNode& local = scene_node("local", &parent);
    body(*world, "a").Attach(&world_frame, false);
    body(*world, "b").Attach(&local, false);
    // Circle a keeps the default, which writes in world coordinates; b writes its pixel position
    // straight into the node's local one.
    body(*world, "b").SetWorldFrameWriteBack(false);
    world->Step(1.0 / 60);
    // To stand at 60 in the world below a parent at 100, this node needs a local x of -40.
    const Vector world_position = world_frame.get_world_position();
    EXPECT_NEAR(world_position.x, 60, 1e-4);
    EXPECT_NEAR(world_position.y, 30, 1e-4);
    EXPECT_NEAR(world_frame.get_world_rotation().z, 0.5f, 1e-5);
    EXPECT_EQ(local.get_position(), (Vector{60, 30, 0}));
    EXPECT_NEAR(local.get_rotation().z, 0.5f, 1e-6);
    // The same 60 taken as a local position ends up at 100 + 60 = 160 in the world.
    EXPECT_NEAR(local.get_world_position().x, 160, 1e-4);
}

TEST_F(SyncTest, AnAttachedBodyFollowsItsSceneNodeAndIsNeverWrittenBack)
{
    const auto world = load("<World Gravity=\"0 0\"><Circle Name=\"hand\" SceneNode=\"Hand\" Attached=\"true\""
                            " Radius=\"5\"><Mass Value=\"1\"/><LinearVelocity Value=\"30 0\"/></Circle></World>");
    SceneNode& hand = scene_node("Hand");
    // The node's 150 90 is 5 and 3 m for the body, and it must win over the body's own place,
    // which the file leaves at the origin.
    hand.set_position({150, 90, 1});
    hand.set_rotation({0, 0, 0.25f});
    body(*world, "hand").SetRootNode(&root);
    EXPECT_TRUE(body(*world, "hand").IsAttached());
    // The velocity of 30 px/s is 1 m/s, so a step adds 1/60 m. Were the body not put back each
    // time, the steps would add up and x would reach 5.5 after 30 of them.
    for (int i = 0; i < 30; ++i) {
        world->Step(1.0 / 60);
        const b2Body& b = *body(*world, "hand").GetBody();
        EXPECT_EQ(hand.get_position(), (Vector{150, 90, 1}));
        // Put back on the node each step, then moved by one step of its own.
        EXPECT_NEAR(b.GetPosition().x, 5.0f + 1.0f / 60, 1e-4);
        EXPECT_NEAR(b.GetPosition().y, 3.0f, 1e-4);
        EXPECT_NEAR(b.GetAngle(), 0.25f, 1e-5);
    }
}

TEST_F(SyncTest, ABodyWithoutSceneNodeKeepsItsLastPixelPosition)
{
    const auto world = load("<World Gravity=\"0 -10\"><Circle Name=\"c\" Radius=\"5\"><Position Value=\"30 60\"/>"
                            "<Mass Value=\"1\"/></Circle></World>");
    // Half a second of falling takes the body from 2 m to about 0.7 m.
    step(*world, 30);
    SceneNode* none = body(*world, "c").GetSceneNode();
    EXPECT_EQ(none, nullptr);
    EXPECT_LT(body(*world, "c").GetBody()->GetPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(body(*world, "c").GetPixelPosition().x, 30);
    // The pixel position still gives the 60 of the file although the body is now near 21 px. For a
    // body without a scene node, ask the Box2D body where it is.
    EXPECT_FLOAT_EQ(body(*world, "c").GetPixelPosition().y, 60);
}

TEST_F(SyncTest, SetRootNodeFindsTheSceneNodeAnywhereBelowTheRoot)
{
    const auto world = load("<World><Circle Name=\"deep\" SceneNode=\"Leaf\" Radius=\"5\"/>"
                            "<Circle Name=\"unbound\" Radius=\"5\"/>"
                            "<Circle Name=\"lost\" SceneNode=\"Nowhere\" Radius=\"5\"/></World>");
    // The innermost call runs first, so the chain is built from Trunk down to Leaf, three levels
    // below the root.
    SceneNode& leaf = scene_node("Leaf", &scene_node("Branch", &scene_node("Trunk")));
    body(*world, "deep").SetRootNode(&root);
    EXPECT_EQ(body(*world, "deep").GetSceneNode(), &leaf);
    EXPECT_EQ(body(*world, "deep").GetRoot(), &root);
    body(*world, "unbound").SetRootNode(&root);
    // Having no SceneNode attribute is fine and leaves the body unbound; naming a node that does
    // not exist is an error.
    EXPECT_EQ(body(*world, "unbound").GetSceneNode(), nullptr);
    norv::testing_support::expect_gluck([&] { body(*world, "lost").SetRootNode(&root); },
                                        "physics::Node::SetRootNode", "Node \"Nowhere\" cannot be found");
}

TEST_F(SyncTest, ASceneNodeThatDiesLeavesItsBodyUnbound)
{
    // The mass makes the body dynamic, so it falls under the default gravity and there is movement
    // to write back.
    const auto world = load("<World><Circle Name=\"c\" SceneNode=\"Gone\" Radius=\"5\"><Mass Value=\"1\"/>"
                            "</Circle></World>");
    SceneNode* gone = &scene_node("Gone");
    body(*world, "c").SetRootNode(&root);
    delete gone;
    EXPECT_EQ(body(*world, "c").GetSceneNode(), nullptr);
    // The steps after the delete must run without reaching for the dead node.
    step(*world, 3);
}

TEST_F(SyncTest, CirclesDroppedOnTheFloorSettleAndTheirNodesFollow)
{
    // The floor is 100 px high around y = -50, so its top is at 0 and a circle of radius 20 comes
    // to rest at about y = 20.
    const auto world = load("<World Gravity=\"0 -10\">"
                            "<Box Name=\"floor\" Size=\"960 100\"><Position Value=\"480 -50\"/></Box>"
                            "<Circle Name=\"a\" SceneNode=\"A\" Radius=\"20\"><Position Value=\"200 300\"/>"
                            "<Mass Value=\"0.1\"/></Circle>"
                            "<Circle Name=\"b\" SceneNode=\"B\" Radius=\"20\"><Position Value=\"400 150\"/>"
                            "<Mass Value=\"0.1\"/></Circle>"
                            "<Circle Name=\"c\" SceneNode=\"C\" Radius=\"20\"><Position Value=\"700 400\"/>"
                            "<Mass Value=\"0.1\"/></Circle></World>");
    for (const char* name : {"A", "B", "C"})
        scene_node(name);
    for (physics::Node* node : world->GetNodes())
        node->SetRootNode(&root);
    // Ten seconds. The highest circle falls 380 px, about 12.7 m, in some 1.6 s, which leaves the
    // rest for settling.
    step(*world, 600);
    for (const char* name : {"a", "b", "c"}) {
        SCOPED_TRACE(name);
        physics::Node& circle = body(*world, name);
        const b2Body& b = *circle.GetBody();
        EXPECT_LT(b.GetLinearVelocity().Length(), 0.05f);
        const b2Vec2 p = 30.0f * b.GetPosition();
        const Vector scene = circle.GetSceneNode()->get_position();
        // An exact comparison: the scene node must hold the place the body has after the last
        // step, cut to whole pixels, and not that of an earlier step.
        EXPECT_EQ(scene.x, std::trunc(p.x));
        EXPECT_EQ(scene.y, std::trunc(p.y));
    }
    // Box2D lets resting shapes sink into each other by a small slop, hence the half pixel of
    // tolerance.
    for (const char* name : {"a", "b", "c"})
        EXPECT_NEAR(30.0f * body(*world, name).GetBody()->GetPosition().y, 20.0f, 0.5f);
}

TEST_F(SyncTest, TouchingBodiesRecordTheirContactPoints)
{
    const auto world = load("<World Gravity=\"0 -10\">"
                            "<Box Name=\"floor\" Size=\"960 100\"><Position Value=\"480 -50\"/></Box>"
                            "<Circle Name=\"ball\" Radius=\"15\"><Position Value=\"300 60\"/><Mass Value=\"0.1\"/>"
                            "</Circle></World>");
    // Four seconds; the ball reaches the floor after falling 45 px, about half a second, and then
    // lies still.
    step(*world, 240);
    physics::Node& ball = body(*world, "ball");
    physics::Node& floor = body(*world, "floor");
    // Asserted, since the record is read by index right after.
    ASSERT_EQ(ball.GetContacts().size(), 1u);
    const ContactRecord& contact = ball.GetContacts()[0];
    EXPECT_EQ(contact.other, &floor);
    EXPECT_EQ(contact.touching, 1);
    // Contact points are in pixels: the ball touches below its centre at x = 300, on the floor's
    // top at 0.
    EXPECT_NEAR(contact.point_x, 300, 0.5);
    EXPECT_NEAR(contact.point_y, 0, 0.5);
    // Whether the normal points up or down depends on which of the two shapes Box2D takes as the
    // first, so its sign is left open.
    EXPECT_NEAR(std::fabs(contact.normal_y), 1, 1e-4);
    // One touch is recorded on both sides, with the partner named in each.
    ASSERT_EQ(floor.GetContacts().size(), 1u);
    EXPECT_EQ(floor.GetContacts()[0].other, &ball);
    // A body that goes takes its contacts along: none is left naming it.
    delete &floor;
    EXPECT_TRUE(ball.GetContacts().empty());
}

} // namespace
} // namespace physics
