// Links between shapes: the spring and the sprite drawn between the ends,
// the manager's neighbour lists, the deaths, the transfer to a new shape,
// and every teardown order ending each joint once.

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/play/born_shape.h"
#include "quobble/play/link.h"
#include "quobble/play/links_manager.h"
#include "shape_testing.h"

namespace {

using norv::math::Vector3;
using playfield_testing::ScaledPlayfieldFixture;
using shape_testing::ShapeTest;

constexpr float pi = std::numbers::pi_v<float>;

// The fixture starts the manager under test on the stage's world and field. The manager is a
// member of the derived class, so it is built after the base's stage and destroyed before it:
// links still alive at the end of a case go while the world and the scene are there.
class LinksTest : public ShapeTest {
protected:
    LinksTest() { links.Start(&world(), field()); }

    // Checks with EXPECT, not ASSERT, because ASSERT cannot stand in a function that returns a
    // value. An empty list reports the failure and gives null; several links report it and give
    // the front one.
    Link* Only()
    {
        EXPECT_EQ(links.GetLinkCount(), 1u);
        return links.GetLinks().empty() ? nullptr : links.GetLinks().front();
    }
    norv::lib3d::node::Node* Layer() const { return find("LinksLayer"); }
    std::size_t Joints() { return world().GetJoints().size(); }

    LinksManager links;
};

// Two monsters 85 px apart and one at other places: the sprite sits between
// them at depth 11, turned from the second end to the first, stretched to
// the gap between the link offsets over 65 px.
TEST_F(LinksTest, TheSpriteLiesBetweenTheEnds)
{
    // The angle is atan2(300 - y, 300 - x), the direction from the second end to the first: for
    // 360, 360 it is atan2(-60, -60) = -3 pi / 4. The end straight to the right must give -pi, not
    // pi, since the comparison below does not treat the two as the same turn.
    const struct {
        float x, y;
        float angle;
        float length;
    } cases[] = {
        {385, 300, -pi, 85},
        {215, 300, 0, 85},
        {300, 385, -pi / 2, 85},
        {300, 215, pi / 2, 85},
        {360, 360, -3 * pi / 4, std::sqrt(7200.0f)},
        {240, 240, pi / 4, std::sqrt(7200.0f)},
    };
    Character* first = Monster(0, 300, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Character* second = Monster(0, c.x, c.y);
        links.Link(first, second);
        const Link* link = Only();
        EXPECT_EQ(link->get_parent(), Layer());
        EXPECT_EQ(link->get_name(), norv::Atom("Link"));
        EXPECT_FLOAT_EQ(link->get_position().x, (300 + c.x) / 2);
        EXPECT_FLOAT_EQ(link->get_position().y, (300 + c.y) / 2);
        EXPECT_EQ(link->get_position().z, 11.0f);
        EXPECT_NEAR(link->get_rotation().z, c.angle, 1e-5f);
        EXPECT_EQ(link->get_rotation().x, 0.0f);
        // Each end keeps 10 px free, so 85 px between centres leaves 65, a scale of 1; on the
        // diagonals 84.85 px gives about 0.998.
        EXPECT_FLOAT_EQ(link->get_scale().x, (c.length - 10 - 10) / 65);
        EXPECT_FLOAT_EQ(link->get_scale().y, 1.3f);
        EXPECT_EQ(link->get_scale().z, 1.0f);
        links.Unlink(first, second);
        delete second;
    }
}

// A starred monster's picture lies half a pixel lower and its link stops 18
// px short: the distance is the three-dimensional one.
TEST_F(LinksTest, TheSpriteReachesEachEndsLinkOffset)
{
    Character* first = Monster(0, 300, 300);
    auto* starred = Place(new BornShape(&world(), norv::Atom("Starred"), 0), 385, 300);
    links.Link(first, starred);
    // The 0.25 is the half pixel squared: the length is about 85.0015 and the scale (85.0015 - 28)
    // / 65, about 0.877.
    const float length = std::sqrt(85.0f * 85.0f + 0.25f);
    EXPECT_FLOAT_EQ(Only()->get_scale().x, (length - 10 - 18) / 65);
    EXPECT_NEAR(Only()->get_rotation().z, -pi, 0.01f);
}

TEST_F(LinksTest, TheSpringHoldsTheEndsBetweenMostAndAllOfTheLength)
{
    // The rest length is the distance at linking, held between 85% of 85 px and the full 85 px: 60
    // is raised to 0.85 * 85 = 72.25, 100 is cut to 85, and 80 stays.
    const struct {
        float distance;
        float rest; // pixels
    } cases[] = {{85, 85}, {60, 72.25f}, {100, 85}, {80, 80}};
    Character* first = Monster(0, 300, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        Character* second = Monster(1, 300 + c.distance, 300);
        const std::size_t joints = Joints();
        links.Link(first, second);
        EXPECT_EQ(Joints(), joints + 1);
        const physics::DistanceJoint* joint = Only()->GetJoint();
        ASSERT_NE(joint, nullptr);
        // The joint measures in world units of 30 px, so 85 px is a rest length of about 2.833.
        EXPECT_FLOAT_EQ(joint->GetRestLength() * 30, c.rest);
        EXPECT_EQ(joint->GetFrequencyHz(), 7.5f);
        EXPECT_EQ(joint->GetDampingRatio(), 0.5f);
        ASSERT_NE(joint->GetJoint(), nullptr);
        EXPECT_EQ(joint->GetJoint()->GetBodyA(), first->GetBody());
        EXPECT_EQ(joint->GetJoint()->GetBodyB(), second->GetBody());
        links.Unlink(first, second);
        EXPECT_EQ(Joints(), joints);
        delete second;
    }
}

// The frame is the first end's colour; the sprite is filtered and fades in
// with "shapes/link.anim".
TEST_F(LinksTest, TheSpriteShowsTheFirstEndsColour)
{
    Character* yellow = Monster(1, 300, 300);
    Character* red = Monster(0, 385, 300);
    links.Link(yellow, red);
    // A second sprite on the same atlas serves as the yardstick: map_v(0) is the texture
    // coordinate that tells one colour's frame from the other, so no coordinate has to be written
    // into the test.
    auto* reference = new norv::lib3d::node::Sprite(norv::Atom("reference"), field());
    reference->set_atlas_frame(norv::FilesystemString("data/shapes/links.atlas", true), norv::Atom("Yellow"));
    // Widths and frame coordinates are known only once the pictures are loaded. The reference
    // hangs under the field to be loaded by the same passes.
    Realise();
    Link* link = Only();
    EXPECT_EQ(link->get_width(), 65);
    EXPECT_EQ(link->get_texture()->map_v(0), reference->get_texture()->map_v(0));
    // Switching the reference to Red shows that the two frames differ in this coordinate; without
    // it the equality above could hold for a wrong colour.
    reference->set_frame(norv::Atom("Red"));
    EXPECT_NE(link->get_texture()->map_v(0), reference->get_texture()->map_v(0));
    EXPECT_TRUE(link->get_filter_texture());
    EXPECT_NE(player().Find(link, norv::Atom("link")), nullptr);
}

TEST_F(LinksTest, TheSpriteFollowsItsEndsAndTheirShakes)
{
    Character* first = Monster(0, 300, 300);
    Character* second = Monster(0, 385, 300);
    links.Link(first, second);
    second->SetPosition({385, 385});
    links.Update();
    EXPECT_FLOAT_EQ(Only()->get_position().y, 342.5f);
    EXPECT_NEAR(Only()->get_rotation().z, -3 * pi / 4, 1e-5f);
    Step(1.0f / 64);
    first->Shake(true);
    player().Update(0.1f);
    ASSERT_TRUE(first->IsShaking());
    // The body has put the picture back since; the link still meets the
    // shaken point.
    world().Step(1.0 / 64);
    // Guards the checks below: if the shaken point and the picture were in one place, they would
    // pass whichever of the two the link used.
    EXPECT_NE(first->GetShakePosition().x, first->GetPicture()->get_position().x);
    links.Update();
    const Vector3<float> other = second->GetPicture()->get_position();
    EXPECT_FLOAT_EQ(Only()->get_position().x, (first->GetShakePosition().x + other.x) / 2);
    EXPECT_FLOAT_EQ(Only()->get_position().y, (first->GetShakePosition().y + other.y) / 2);
}

// A shake that has not moved yet meets the link where the shape was.
TEST_F(LinksTest, AShakeNotYetUpdatedLeavesTheSpriteInPlace)
{
    Character* first = Monster(0, 300, 300);
    Character* second = Monster(0, 385, 300);
    links.Link(first, second);
    world().Step(1.0 / 64);
    links.Update();
    const Vector3<float> before = Only()->get_position();
    first->SetShaking(true);
    second->Shake(false);
    links.Update();
    EXPECT_EQ(Only()->get_position(), before);
}

// A pair linked twice and unlinked once is no pair of neighbours, yet its
// second link follows its ends.
TEST_F(LinksTest, ALinkBetweenFormerNeighboursFollowsItsEnds)
{
    Character* first = Monster(0, 300, 300);
    Character* second = Monster(0, 385, 300);
    links.Link(first, second);
    links.Link(second, first);
    // The older link object dies and the neighbour entries go with it, while the younger object
    // stays. Placing sprites by walking the neighbour lists would therefore miss it.
    links.Unlink(first, second);
    ASSERT_TRUE(links.GetNeighbours(first).empty());
    links.Update();
    second->SetPosition({385, 385});
    links.Update();
    EXPECT_FLOAT_EQ(Only()->get_position().x, 342.5f);
    EXPECT_FLOAT_EQ(Only()->get_position().y, 342.5f);
}

// A link the scene deleted is placed no more (the sanitizers watch); the
// others still follow their ends.
TEST_F(LinksTest, ALinkTheSceneDeletedIsPlacedNoMore)
{
    Character* gone_end = Monster(0, 300, 300);
    Character* middle = Monster(0, 385, 300);
    links.Link(gone_end, middle);
    links.Link(middle, Monster(0, 470, 300));
    links.Update();
    // Deletes the node directly, without telling the manager. The link must take itself off the
    // manager's list, or Update() would reach freed memory.
    delete links.GetLinks().front();
    gone_end->SetPosition({300, 385});
    middle->SetPosition({385, 385});
    links.Update();
    EXPECT_FLOAT_EQ(Only()->get_position().x, 427.5f);
    EXPECT_FLOAT_EQ(Only()->get_position().y, 342.5f);
}

// Ends on one point have no direction: the sprite keeps its turn.
TEST_F(LinksTest, EndsOnOnePointLeaveTheTurnAsItWas)
{
    Character* first = Monster(0, 300, 300);
    Character* second = Monster(0, 300, 385);
    links.Link(first, second);
    second->SetPosition({300, 300});
    links.Update();
    // The turn comes from the time of linking: from 300, 385 to 300, 300 is atan2(-85, 0) = -pi /
    // 2.
    EXPECT_NEAR(Only()->get_rotation().z, -pi / 2, 1e-5f);
    // No distance less 10 px at each end is -20, and the scale is left negative, not held at zero.
    EXPECT_FLOAT_EQ(Only()->get_scale().x, -20.0f / 65);
    EXPECT_EQ(Only()->get_position().y, 300.0f);
}

TEST_F(LinksTest, NeighboursAreKeptBothWaysAndOnce)
{
    Character* a = Monster(0, 300, 300);
    Character* b = Monster(0, 385, 300);
    Character* c = Monster(0, 470, 300);
    EXPECT_FALSE(links.AreLinked(a, b));
    EXPECT_TRUE(links.GetNeighbours(a).empty());
    links.Link(a, b);
    links.Link(c, b);
    EXPECT_TRUE(links.AreLinked(a, b));
    EXPECT_TRUE(links.AreLinked(b, a));
    EXPECT_FALSE(links.AreLinked(a, c));
    // Neighbours stand in the order they were linked, whichever end of the link the shape was: a
    // is a first end of its link, and so is c.
    EXPECT_EQ(links.GetNeighbours(b), (std::list<Shape*>{a, c}));
    // Linking again makes a second link object; the lists stay as they were.
    links.Link(b, a);
    EXPECT_EQ(links.GetLinkCount(), 3u);
    EXPECT_EQ(Joints(), 3u);
    EXPECT_EQ(links.GetNeighbours(a), std::list<Shape*>{b});
    EXPECT_EQ(links.GetNeighbours(b), (std::list<Shape*>{a, c}));
}

TEST_F(LinksTest, UnlinkingShapesThatAreNotLinkedChangesNothing)
{
    Character* a = Monster(0, 300, 300);
    Character* b = Monster(0, 385, 300);
    Character* c = Monster(0, 470, 300);
    links.Link(a, b);
    // In both calls one of the two shapes is linked, but to another: having a link is not enough,
    // the pair itself must match.
    links.Unlink(a, c);
    links.Unlink(c, b);
    EXPECT_EQ(links.GetLinkCount(), 1u);
    EXPECT_EQ(Joints(), 1u);
    EXPECT_EQ(Layer()->get_children().size(), 1u);
    EXPECT_EQ(links.GetNeighbours(a), std::list<Shape*>{b});
    EXPECT_TRUE(links.GetNeighbours(c).empty());
}

// The first link of the pair in either order dies: its joint goes and a
// copy of the sprite plays "shapes/link_death.anim", then goes too.
TEST_F(LinksTest, AnUnlinkedLinkDiesWithItsEffect)
{
    Character* a = Monster(0, 300, 300);
    Character* b = Monster(0, 385, 300);
    links.Link(a, b);
    const Vector3<float> at = Only()->get_position();
    links.Unlink(b, a);
    EXPECT_EQ(links.GetLinkCount(), 0u);
    EXPECT_EQ(Joints(), 0u);
    EXPECT_EQ(world().GetB2World().GetJointCount(), 0);
    EXPECT_TRUE(links.GetNeighbours(a).empty());
    EXPECT_TRUE(links.GetNeighbours(b).empty());
    // The link object is off the layer already; the one child left is the copy, a plain node that
    // the manager does not count.
    ASSERT_EQ(Layer()->get_children().size(), 1u);
    norv::lib3d::node::Node* copy = Layer()->get_children().front();
    EXPECT_EQ(dynamic_cast<Link*>(copy), nullptr);
    EXPECT_EQ(copy->get_position(), at);
    EXPECT_NE(player().Find(copy, norv::Atom("link_death")), nullptr);
    player().Update(0.3f);
    EXPECT_TRUE(Layer()->get_children().empty());
}

TEST_F(LinksTest, RemovingAShapeWithThreeNeighboursKillsThreeLinks)
{
    Character* centre = Monster(0, 480, 300);
    Character* left = Monster(0, 395, 300);
    Character* right = Monster(1, 565, 300);
    Character* top = Monster(2, 480, 385);
    Character* beyond = Monster(0, 650, 300);
    // The centre is the first end of two links and the second of one, so removal must look at both
    // ends.
    links.Link(centre, left);
    links.Link(right, centre);
    links.Link(centre, top);
    links.Link(right, beyond);
    ASSERT_EQ(Joints(), 4u);
    links.RemoveShape(centre);
    EXPECT_EQ(links.GetLinkCount(), 1u);
    EXPECT_EQ(Joints(), 1u);
    EXPECT_EQ(world().GetB2World().GetJointCount(), 1);
    EXPECT_TRUE(links.GetNeighbours(centre).empty());
    EXPECT_TRUE(links.GetNeighbours(left).empty());
    EXPECT_TRUE(links.GetNeighbours(top).empty());
    EXPECT_EQ(links.GetNeighbours(right), std::list<Shape*>{beyond});
    // The surviving link is a child of the layer too, but plays no death animation, so the count
    // comes to the three copies.
    int dying = 0;
    for (norv::lib3d::node::Node* node : Layer()->get_children())
        dying += player().Find(node, norv::Atom("link_death")) != nullptr ? 1 : 0;
    EXPECT_EQ(dying, 3);
}

// The same link objects move to the new shape with new joints; the other
// ends stay where they were in each link.
TEST_F(LinksTest, ATransferHandsEveryLinkToTheNewShape)
{
    Character* old_shape = Monster(0, 480, 300);
    Character* b = Monster(0, 395, 300);
    Character* c = Monster(0, 565, 300);
    Character* new_shape = Monster(0, 480, 310);
    links.Link(old_shape, b);
    links.Link(c, old_shape);
    const Link* first = links.GetLinks().front();
    const Link* second = links.GetLinks().back();
    links.Transfer(old_shape, new_shape);
    EXPECT_EQ(links.GetLinks(), (std::list<Link*>{const_cast<Link*>(first), const_cast<Link*>(second)}));
    EXPECT_EQ(first->GetFirst(), new_shape);
    EXPECT_EQ(first->GetSecond(), b);
    EXPECT_EQ(second->GetFirst(), c);
    EXPECT_EQ(second->GetSecond(), new_shape);
    EXPECT_TRUE(links.GetNeighbours(old_shape).empty());
    EXPECT_EQ(links.GetNeighbours(new_shape), (std::list<Shape*>{b, c}));
    EXPECT_EQ(links.GetNeighbours(b), std::list<Shape*>{new_shape});
    EXPECT_EQ(links.GetNeighbours(c), std::list<Shape*>{new_shape});
    EXPECT_EQ(Joints(), 2u);
    EXPECT_EQ(first->GetJoint()->GetJoint()->GetBodyA(), new_shape->GetBody());
    EXPECT_EQ(second->GetJoint()->GetJoint()->GetBodyB(), new_shape->GetBody());
    // The old shape can go now without touching the links.
    delete old_shape;
    // Box2D destroys the joints on a body together with the body, so two remaining joints show
    // that neither was still fastened to the old shape.
    EXPECT_EQ(world().GetB2World().GetJointCount(), 2);
}

// Two links between one pair: the older dies first, also when a transfer
// brought the older one there.
TEST_F(LinksTest, TheOldestLinkOfAPairDiesFirst)
{
    Character* a = Monster(0, 300, 300);
    Character* b = Monster(0, 385, 300);
    Character* old_shape = Monster(1, 470, 300);
    links.Link(old_shape, b);
    links.Link(a, b);
    links.Link(b, a);
    // The list runs from the oldest link to the youngest: old_shape to b, a to b, b to a.
    Link* const moved = links.GetLinks().front();
    Link* const younger = links.GetLinks().back();
    // Both the second and the third link join this pair; the second, made earlier, dies.
    links.Unlink(a, b);
    EXPECT_EQ(links.GetLinks(), (std::list<Link*>{moved, younger}));

    // The transferred link keeps its place at the front, so it now counts as older than the link
    // that joined this pair all along.
    links.Transfer(old_shape, a);
    ASSERT_EQ(moved->GetFirst(), a);
    // The younger link was made as b, a, exactly as asked here, yet the moved one dies: age
    // decides, not the order of the ends.
    links.Unlink(b, a);
    EXPECT_EQ(links.GetLinks(), std::list<Link*>{younger});
    EXPECT_EQ(Joints(), 1u);
}

TEST_F(LinksTest, TheNewestManagerIsTheCurrentOne)
{
    EXPECT_EQ(LinksManager::Current(), &links);
    auto newer = std::make_unique<LinksManager>();
    EXPECT_EQ(LinksManager::Current(), newer.get());
    auto newest = std::make_unique<LinksManager>();
    newer.reset();
    EXPECT_EQ(LinksManager::Current(), newest.get());
    newest.reset();
    // There is no falling back to an earlier manager: the fixture's own is still alive, yet none
    // is current.
    EXPECT_EQ(LinksManager::Current(), nullptr);
}

TEST_F(LinksTest, TheLayerIsTheRootOrOneOfItsChildren)
{
    norv::lib3d::node::Node bare(norv::Atom("bare"), nullptr);
    // The layer hangs one level too deep, below a node in between, so Start() must not find it.
    new norv::lib3d::node::Node(norv::Atom("LinksLayer"), new norv::lib3d::node::Node(norv::Atom("deep"), &bare));
    LinksManager other;
    try {
        other.Start(&world(), &bare);
        ADD_FAILURE() << "started";
    } catch (const norv::Gluck& gluck) {
        const norv::String& what = gluck.get_what();
        EXPECT_EQ(std::string(what.begin(), what.end()), "Node \"LinksLayer\" not found");
    }
    norv::lib3d::node::Node layer(norv::Atom("LinksLayer"), nullptr);
    other.Start(&world(), &layer);
    other.Link(Monster(0, 300, 300), Monster(0, 385, 300));
    EXPECT_EQ(layer.get_children().size(), 1u);
}

// The world, the links and the scene go in every order; each joint is
// destroyed once (the sanitizers watch), and whatever goes first leaves the
// others nothing stale.
TEST_F(ShapeTest, EveryTeardownOrderDestroysEachJointOnce)
{
    const std::vector<std::string> orders[] = {
        {"world", "links", "scene"}, {"world", "scene", "links"}, {"links", "world", "scene"},
        {"links", "scene", "world"}, {"scene", "world", "links"}, {"scene", "links", "world"},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0] + ", " + order[1] + ", " + order[2]);
        // World, scene and manager are the case's own and live on the heap, so that each can be
        // ended at its turn while the fixture's stage stays whole.
        std::unique_ptr<physics::World> world =
            physics::World::CreateFromResource(norv::FilesystemString("data/main.world", true));
        world->SetGravity({0, 0});
        norv::lib3d::node::Node* scene = norv::lib3d::node::create_from_resource(
            norv::Atom("scene"), &root(), norv::FilesystemString("data/game/field.scene", true));
        auto links = std::make_unique<LinksManager>();
        links->Start(world.get(), scene);
        std::vector<Character*> monsters;
        for (float x : {300.0f, 385.0f, 470.0f}) {
            monsters.push_back(new Character(world.get(), norv::Atom("Monster"), 0));
            monsters.back()->SetPosition({x, 300});
            monsters.back()->SetRootNode(scene);
        }
        links->Link(monsters[0], monsters[1]);
        links->Link(monsters[1], monsters[2]);
        links->Link(monsters[2], monsters[0]);
        world->Step(1.0 / 64);
        links->Update();
        player().Update(1.0f / 64);
        ASSERT_EQ(world->GetJoints().size(), 3u);
        for (const std::string& step : order) {
            if (step == "world") {
                // The joints die with the world, and the surviving links must have dropped their
                // pointers, or they would end the same joints a second time.
                world.reset();
                if (links) {
                    for (const Link* link : links->GetLinks())
                        EXPECT_EQ(link->GetJoint(), nullptr);
                }
            } else if (step == "links") {
                links.reset();
                EXPECT_TRUE(!world || world->GetJoints().empty());
            } else {
                // Deleting the scene deletes the link nodes on its layer; each must leave the
                // manager's list and end its joint, if manager and world are still there.
                delete scene;
                EXPECT_TRUE(!links || links->GetLinkCount() == 0);
                EXPECT_TRUE(!world || world->GetJoints().empty());
            }
        }
        // A last second of animation after all three are gone: the animations started on the
        // deleted nodes must no longer reach them.
        player().Update(1.0f);
    }
}

using ScaledLinksTest = ScaledPlayfieldFixture;

TEST_F(ScaledLinksTest, TheLinkLengthGrowsWithTheScale)
{
    world().SetGravity({0, 0});
    LinksManager links;
    links.Start(&world(), field());
    // At scale 2 the full length is 170 px and the lower bound 0.85 * 170 = 144.5, so 200 is cut
    // and 100 is raised.
    const struct {
        float distance;
        float rest;
    } cases[] = {{170, 170}, {200, 170}, {100, 144.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        auto* a = new Character(&world(), norv::Atom("A"), 0);
        auto* b = new Character(&world(), norv::Atom("B"), 0);
        a->SetPosition({600, 600});
        b->SetPosition({600 + c.distance, 600});
        a->SetRootNode(field());
        b->SetRootNode(field());
        links.Link(a, b);
        const Link* link = links.GetLinks().back();
        EXPECT_FLOAT_EQ(link->GetJoint()->GetRestLength() * 30, c.rest);
        // The sprite's own width doubles to 130, but the free space stays 10 px at each end: 170
        // px gives 150 / 130, about 1.154.
        EXPECT_FLOAT_EQ(link->get_scale().x, (c.distance - 20) / 130);
        links.Unlink(a, b);
        delete a;
        delete b;
    }
}

} // namespace
