// The shape kinds: their pictures and bodies, their answers to the shape
// operations, and what happens when they are collected, hit or lost.

#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "level_fixture.h"
#include "norv/lib3d/node/sprite.h"
#include "playfield_fixture.h"
#include "quobble/kit/game_sound.h"
#include "quobble/play/born_shape.h"
#include "quobble/play/bottle_shape.h"
#include "quobble/play/bubble_shape.h"
#include "quobble/play/frozen_shape.h"
#include "quobble/play/links_manager.h"
#include "quobble/play/rock_shape.h"
#include "quobble/play/turn_tracker.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;
using playfield_testing::PlayfieldFixture;

// Runs single shapes in a bare world and field, with no level around them. The tests make shapes
// from asset names, step the world or call the shape operations directly, then read back the
// pictures, bodies, links and turn records.
class Kinds : public PlayfieldFixture {
protected:
    // With no gravity a shape stays where it was made unless the test pushes it, so positions can
    // be compared exactly. The double bubble's test turns gravity back on for itself.
    Kinds() { world().SetGravity({0, 0}); }

    // A shape of the asset name, made as the level file makes it, in that
    // world and attached under the field as the level attaches it.
    Shape* Make(const char* asset, float x = 480, float y = 320, physics::World* in = nullptr)
    {
        // A null world argument stands for the fixture's own world. The trailing digit and word of
        // the asset name choose the colour and the kind, so the other parts can be placeholders
        // such as "a/b/c".
        Shape* shape = Shape::Create({asset, norv::Atom("shape"), x, y}, in != nullptr ? in : &world());
        // Attaching is skipped on null so that a failed creation is reported by the expectation
        // below with its asset name. The caller still gets the null pointer back.
        if (shape != nullptr)
            shape->SetRootNode(field());
        EXPECT_NE(shape, nullptr) << asset;
        return shape;
    }
    template <class Kind>
    Kind* MakeAs(const char* asset, float x = 480, float y = 320, physics::World* in = nullptr)
    {
        // A dynamic_cast of null gives null, so a shape that was never made fails both here and in
        // Make, while a shape of the wrong class fails here only. The tests use the result
        // unchecked, so such a failure can be followed by a crash.
        auto* shape = dynamic_cast<Kind*>(Make(asset, x, y, in));
        EXPECT_NE(shape, nullptr) << asset;
        return shape;
    }
    // The links, as the level starts them.
    LinksManager& Links()
    {
        // The manager is made at the first call, so a test that never asks for links runs without
        // one. Later calls return the same manager and keep the links already made.
        if (!links_) {
            links_ = std::make_unique<LinksManager>();
            links_->Start(&world(), field());
        }
        return *links_;
    }

    // Gives null when the picture is missing or isn't a sprite, so a caller has to check it before
    // use.
    static Sprite* Picture(const Shape& shape) { return dynamic_cast<Sprite*>(shape.GetPicture()); }
    static b2Body& Body(const Shape& shape) { return *shape.GetBody(); }
    // The picture a sprite shows once realised: sprites of one picture or
    // atlas share it.
    static const void* Shown(const Sprite& sprite) { return sprite.get_record().texture.texture; }

    // Stands in for a level's turn record. Tests hand it to Die and read the result from
    // GetCurrent; none of them ends the turn, so repeated deaths in one test add up in one record.
    TurnTracker turns_{nullptr};

private:
    // Before the world: links end before the shapes they join.
    std::unique_ptr<LinksManager> links_;
};

// One shape's expected looks and physics. The first loop of the test reads the asset and the
// picture, the second compares the rest.
struct KindRow {
    const char* asset;
    int kind;
    // Not the same as kind 0: bottles (6) and starred monsters (1) report their own kind but still
    // answer yes when asked whether they are characters.
    bool counts_as_character;
    // Null: the field itself.
    const char* layer;
    const char* picture;
    // Chooses how the comparison sprite is loaded: frame 0 of an atlas, or a whole texture.
    bool atlas;
    float depth;
    // Whether the picture ignores its parent's transform. In the table the monsters do, while
    // rocks, stones and indestructible shapes don't.
    bool absolute;
    // 0: static.
    float mass;
    float link_offset;
    const char* colour_name;
};

// Works in two passes, because textures can be compared only after the sprites are realised: first
// it makes each shape beside a plain sprite of the expected picture, then it realises them
// together and compares. The shapes share one point, which is harmless because the test doesn't
// step the world.
TEST_F(Kinds, EachKindHasItsPictureBodyAndLinkOffset)
{
    const char* const bpry = "data/monsters/normal_bpry.atlas";
    // The digit in the name gives a monster its colour: 0 red, 1 yellow, 2 blue, 3 purple, 4
    // orange. Bottles ignore it: "LifePowerup/3" is yellow, not purple. The two stones differ in
    // colour by their number, 10 being green and 11 gray.
    const KindRow rows[] = {
        {"a/b/c/Normal/0", 0, true, "CharactersLayer", bpry, true, 10, true, 0.1f, 10, "Red"},
        {"a/b/c/Normal/4", 0, true, nullptr, "data/monsters/normal_orange.atlas", true, 10, true, 0.1f, 10, "Orange"},
        {"a/b/c/SoapBubblePowerup/2", 0, true, "CharactersLayer", bpry, true, 10, true, 0.1f, 10, "Blue"},
        {"a/b/c/IceCubePowerup/3", 0, true, "CharactersLayer", bpry, true, 10, true, 0, 10, "Purple"},
        {"a/b/c/LifePowerup/3", 6, true, "CharactersLayer", bpry, true, 10, true, 0.1f, 10, "Yellow"},
        {"a/b/c/Starred/1", 1, true, nullptr, "data/monsters/monster_yellow.atlas", true, 9.5f, true, 0.1f, 18,
         "Yellow"},
        {"a/b/c/X/0/indestructible", 3, false, nullptr, "data/shapes/indestructible", false, 10, false, 0.1f, 3,
         "Gray"},
        {"a/b/c/X/0/rock", 4, false, nullptr, "data/shapes/gray", false, 10, false, 0.1f, -5, "Gray"},
        {"a/b/c/X/10/land", 2, false, nullptr, "data/stones/stone10", false, 10, false, 0, 13, "Green"},
        {"a/b/c/X/11/land", 2, false, nullptr, "data/stones/stone11", false, 10, false, 0, 13, "Gray"},
    };
    std::vector<std::pair<Shape*, Sprite*>> made;
    for (const KindRow& row : rows) {
        Shape* shape = Make(row.asset, 480, 320);
        // Loaded from the expected path by the test itself. Since sprites of one picture share
        // their texture, equal texture pointers later prove that the shape chose that file.
        auto* expected = new Sprite(norv::Atom("expected"), field());
        if (row.atlas)
            expected->set_atlas_frame(norv::FilesystemString(row.picture, true), 0);
        else
            expected->set_texture(norv::FilesystemString(row.picture, true), false);
        made.emplace_back(shape, expected);
    }
    // The starred monster fades in, and a sprite not seen is not drawn.
    player().Update(1.0f);
    Realise();

    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const KindRow& row = rows[i];
        SCOPED_TRACE(row.asset);
        Shape& shape = *made[i].first;
        EXPECT_EQ(shape.GetKind(), row.kind);
        // IsKind asks about the family, GetKind about the exact kind. Code that must treat bottles
        // or starred monsters as ordinary characters has to use IsKind.
        EXPECT_EQ(shape.IsKind(Shape::CharacterKind), row.counts_as_character);
        EXPECT_EQ(shape.GetLinkOffset(), row.link_offset);
        EXPECT_EQ(std::string(shape.GetColorName().c_str()), row.colour_name);

        const Sprite* picture = Picture(shape);
        ASSERT_NE(picture, nullptr);
        // A null layer in the row means the picture hangs directly from the field. The red, blue,
        // purple and yellow pictures of the shared atlas go under "CharactersLayer"; the orange
        // and starred ones, with atlases of their own, don't.
        EXPECT_EQ(picture->get_parent(), row.layer != nullptr ? field()->find_node(norv::Atom(row.layer), false)
                                                              : field());
        EXPECT_EQ(picture->get_name(), norv::Atom("shape"));
        EXPECT_TRUE(picture->get_filter_texture());
        EXPECT_EQ(Shown(*picture), Shown(*made[i].second));
        // Needed beside the comparison above: two sprites that both failed to load would have
        // equal null textures.
        EXPECT_NE(Shown(*picture), nullptr);
        EXPECT_EQ(picture->get_position(), (norv::math::Vector3<float>{480, 320, row.depth}));
        EXPECT_EQ(picture->get_ignore_parent(), row.absolute);
        EXPECT_EQ(shape.GetSceneNode(), picture);

        // A mass of 0 in the table marks a static body, as the ice cube and the stones have. For
        // those the type alone is checked.
        if (row.mass > 0) {
            EXPECT_EQ(Body(shape).GetType(), b2_dynamicBody);
            EXPECT_FLOAT_EQ(Body(shape).GetMass(), row.mass);
        } else {
            EXPECT_EQ(Body(shape).GetType(), b2_staticBody);
        }
    }
}

// One shape's expected answers. The three fields after the asset are compared only for shapes that
// are Characters, so for rocks, stones and indestructible shapes they are mere fillers.
struct RuleRow {
    const char* asset;
    float mana_bonus;
    bool frozen;
    bool bubble;
    bool counts_in_chain;
    // Left far outside the field for longer than a young shape's 3 s and
    // the 1.2 s limit.
    bool dies_outside;
    // Hit by lightning or a bomb.
    bool dies_when_killed;
};

// Makes two of each shape, one far left of the field and one inside it, lets time pass once for
// all of them, then asks the inner one its answers before killing it.
TEST_F(Kinds, EachKindAnswersTheShapeOperationsItsWay)
{
    const RuleRow rows[] = {
        {"a/b/c/Normal/0", 0, false, false, true, true, true},
        {"a/b/c/SoapBubblePowerup/2", 0, false, true, true, true, true},
        {"a/b/c/IceCubePowerup/3", 0, true, false, true, false, true},
        {"a/b/c/DoubleIceCubePowerup/3", 0, true, false, false, false, false},
        {"a/b/c/LifePowerup/0", 15, false, false, true, true, true},
        {"a/b/c/Starred/2", 0, false, false, true, true, true},
        {"a/b/c/X/0/indestructible", 0, false, false, true, false, false},
        {"a/b/c/X/0/rock", 0, false, false, true, true, true},
        {"a/b/c/X/3/land", 0, false, false, true, false, false},
    };
    std::vector<Shape*> outside;
    std::vector<Shape*> killed;
    // Spreads the pairs 80 pixels apart so that neighbours don't start inside each other: the
    // ninth row ends at 100 + 8 x 80 = 740.
    float spot = 0;
    for (const RuleRow& row : rows) {
        outside.push_back(Make(row.asset, -300, 100 + spot));
        killed.push_back(Make(row.asset, 100 + spot, 320));
        spot += 80;
    }
    // 320 steps of 1/64 s make 5 s, more than the 3 s of youth plus the 1.2 s limit outside, 4.2 s
    // together. A sixty-fourth is exact in binary, so the steps add up without rounding.
    Step(1.0f / 64, 64 * 5);

    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const RuleRow& row = rows[i];
        SCOPED_TRACE(row.asset);
        if (const auto* monster = dynamic_cast<const Character*>(killed[i])) {
            EXPECT_EQ(monster->GetManaBonus(), row.mana_bonus);
            EXPECT_EQ(monster->IsFrozen(), row.frozen);
            EXPECT_EQ(monster->IsBubble(), row.bubble);
        }
        // Has to be read before Kill, which can change the answer: a double ice cube doesn't count
        // at first but does after losing a layer.
        EXPECT_EQ(killed[i]->CountsInChain(), row.counts_in_chain);
        EXPECT_EQ(outside[i]->IsDying(), row.dies_outside);
        // One hit is enough for a single ice cube but not for a double one, which loses a layer
        // instead. Stones and indestructible shapes don't die of it at all.
        killed[i]->Kill();
        EXPECT_EQ(killed[i]->IsDying(), row.dies_when_killed);
    }
}

TEST_F(Kinds, AStoneNeverAges)
{
    // Placed outside the field for the same 5 s that kill a monster there. Since the age stays at
    // exactly 0, the stone stays young and never counts as outside.
    Shape* stone = Make("a/b/c/X/1/land", -300, 320);
    Step(1.0f / 64, 64 * 5);
    EXPECT_EQ(stone->GetAge(), 0.0f);
    EXPECT_TRUE(stone->IsYoung());
    EXPECT_FALSE(stone->IsOutside());
    EXPECT_FALSE(stone->IsShaking());
}

TEST_F(Kinds, AStoneLinksWithAnythingButStones)
{
    Shape* stone = Make("a/b/c/X/1/land");
    Shape* other_stone = Make("a/b/c/X/12/land");
    Shape* rock = Make("a/b/c/X/0/rock");
    // The three shapes share one spot, so the answers come from their kinds and not from distance.
    // No links manager has been started yet, and the question can be asked without one.
    EXPECT_FALSE(stone->CanLinkWith(*other_stone));
    EXPECT_TRUE(stone->CanLinkWith(*rock));
    // An existing link rules out a second one between the same two shapes, so the answer turns
    // from yes to no.
    Links().Link(stone, rock);
    EXPECT_FALSE(stone->CanLinkWith(*rock));
}

TEST_F(Kinds, ADoubleBubbleRisesInTwoBubblesThatFollowIt)
{
    // Replaces the fixture's zero gravity. With a gravity scale of -2 the downward 10 becomes an
    // upward 20, which makes the bubble rise.
    world().SetGravity({0, -10});
    auto* bubble = MakeAs<BubbleShape>("a/b/c/DoubleSoapBubblePowerup/0", 480, 300);
    EXPECT_FLOAT_EQ(Body(*bubble).GetGravityScale(), -2.0f);
    ASSERT_EQ(bubble->GetBubbles().size(), 2u);
    Node* layer = field()->find_node(norv::Atom("BubblesLayer"), false);
    // The second bubble starts slightly smaller and 0.05 away in depth, so the two can be told
    // apart from the start.
    const float depths[] = {9.5f, 9.55f};
    const float sizes[] = {1.0f, 0.9f};
    for (std::size_t i = 0; i < 2; ++i) {
        Node* sprite = bubble->GetBubbles()[i];
        EXPECT_EQ(sprite->get_parent(), layer);
        EXPECT_EQ(sprite->get_name(), norv::Atom("shape"));
        EXPECT_TRUE(sprite->get_ignore_parent());
        EXPECT_EQ(sprite->get_position(), (norv::math::Vector3<float>{480, 300, depths[i]}));
        EXPECT_EQ(sprite->get_scale(), (norv::math::Vector3<float>{sizes[i], sizes[i], 1}));
    }

    Step(1.0f / 64, 32);
    // Half a second has passed, 32 steps of 1/64 s. The position is copied once and both bubbles
    // are measured against it.
    const norv::math::Vector3<float> at = bubble->GetPicture()->get_position();
    EXPECT_GT(at.y, 300.0f);
    for (Node* sprite : bubble->GetBubbles()) {
        // The depths of 9.5 and 9.55 hold only until the first step: following the shape puts both
        // bubbles at 9.5.
        EXPECT_EQ(sprite->get_position().z, 9.5f);
        // A step behind the picture, which the world moves after the shapes'
        // steps.
        EXPECT_NEAR(sprite->get_position().y, at.y, 10.0f);
        EXPECT_LT(sprite->get_position().y, at.y);
    }
}

// Hits a double ice cube twice. The first hit costs a layer and the links, the second kills, and
// both leave an entry in the turn's record.
TEST_F(Kinds, ADoubleIceCubeMeltsALayerPerHitThenDies)
{
    auto* ice = MakeAs<FrozenShape>("a/b/c/DoubleIceCubePowerup/0", 400, 200);
    Shape* neighbour = Make("a/b/c/Normal/0", 480, 200);
    ASSERT_EQ(ice->GetIceLeft(), 2);
    Node* layer = field()->find_node(norv::Atom("FrozenLayer"), false);
    const float depths[] = {9.8f, 9.85f};
    const float sizes[] = {1.0f, 0.9f};
    for (std::size_t i = 0; i < 2; ++i) {
        // The size is checked before stepping through the children, because std::next past the end
        // would be undefined. With the wrong number of layers the pointer stays null and the
        // assertion below stops the test.
        Node* sprite = layer->get_children().size() == 2 ? *std::next(layer->get_children().begin(), i) : nullptr;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->get_position().x, 400.0f);
        EXPECT_EQ(sprite->get_position().y, 200.0f);
        EXPECT_FLOAT_EQ(sprite->get_position().z, depths[i]);
        EXPECT_EQ(sprite->get_scale(), (norv::math::Vector3<float>{sizes[i], sizes[i], 1}));
    }
    // Linked before the first hit, so that the empty neighbour list afterwards shows the hit cut
    // the link and not that there never was one.
    Links().Link(ice, neighbour);

    // Die isn't final for ice: the shape lives on with one layer and one sprite fewer. From now on
    // it also counts in a chain, which a double cube doesn't.
    ice->Die(turns_);
    EXPECT_FALSE(ice->IsDying());
    EXPECT_EQ(ice->GetIceLeft(), 1);
    EXPECT_EQ(layer->get_children().size(), 1u);
    EXPECT_TRUE(Links().GetNeighbours(ice).empty());
    EXPECT_TRUE(ice->CountsInChain());

    ice->Die(turns_);
    EXPECT_TRUE(ice->IsDying());
    // Two entries for one shape, one from each hit. The last one is still marked frozen although
    // that hit killed the cube, so the record shows what was hit, not what was left.
    const auto& removed = turns_.GetCurrent().removed_shapes;
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_TRUE(removed.back().frozen);
    EXPECT_EQ(removed.back().colour_index, 0);
}

TEST_F(Kinds, AThawedIceCubeDiesAtTheNextHit)
{
    auto* ice = MakeAs<FrozenShape>("a/b/c/DoubleIceCubePowerup/1");
    // Once the level is finished a double cube no longer takes two hits. Without this call the
    // same Kill would only melt one layer, as the rule table above shows.
    ice->OnLevelFinished();
    ice->Kill();
    EXPECT_TRUE(ice->IsDying());
    EXPECT_EQ(ice->GetIceLeft(), 0);
    EXPECT_TRUE(field()->find_node(norv::Atom("FrozenLayer"), false)->get_children().empty());
}

TEST_F(Kinds, IceNeverLinksWithIce)
{
    Shape* ice = Make("a/b/c/IceCubePowerup/0");
    Shape* other_ice = Make("a/b/c/DoubleIceCubePowerup/0");
    Shape* plain = Make("a/b/c/Normal/0");
    Shape* rock = Make("a/b/c/X/0/rock");
    // Single against double ice, to show that the number of layers doesn't matter. A plain monster
    // and a rock, which aren't ice, are accepted.
    EXPECT_FALSE(ice->CanLinkWith(*other_ice));
    EXPECT_TRUE(ice->CanLinkWith(*plain));
    EXPECT_TRUE(ice->CanLinkWith(*rock));
    Links().Link(ice, plain);
    EXPECT_FALSE(ice->CanLinkWith(*plain));
}

// Builds a row of three linked reds with a blue at its end, and a red that stands alone. The chain
// follows colour as well as links, so the blue keeps a length of 1 though it is linked to a red.
TEST_F(Kinds, AChainLongEnoughRunsItsMembersAnimations)
{
    Character* reds[] = {MakeAs<Character>("a/b/c/Normal/0", 200, 200), MakeAs<Character>("a/b/c/Normal/0", 280, 200),
                         MakeAs<Character>("a/b/c/Normal/0", 360, 200)};
    auto* blue = MakeAs<Character>("a/b/c/Normal/2", 440, 200);
    auto* lone = MakeAs<Character>("a/b/c/Normal/0", 700, 200);
    Links().Link(reds[0], reds[1]);
    Links().Link(reds[1], reds[2]);
    Links().Link(reds[2], blue);
    // The test tells just the first red of the change, yet the loop below expects all three to
    // run: the news has to reach the whole chain. The blue and the lone red are told separately
    // because they are chains of their own.
    reds[0]->OnLinksChanged();
    blue->OnLinksChanged();
    lone->OnLinksChanged();

    Step(0.1f);
    for (Character* red : reds) {
        EXPECT_EQ(red->GetChainLength(), 3);
        EXPECT_EQ(red->GetCreatureAnimation()->get_speed(), 1000.0);
        // A step of 0.1 s at speed 1000 moves the animation by 0.1 x 1000 = 100.
        EXPECT_NEAR(red->GetCreatureAnimation()->get_time(), 100.0, 1e-3);
    }
    EXPECT_EQ(blue->GetChainLength(), 1);
    EXPECT_EQ(blue->GetCreatureAnimation()->get_speed(), 0.0);
    EXPECT_EQ(lone->GetChainLength(), 1);
    EXPECT_EQ(lone->GetCreatureAnimation()->get_speed(), 0.0);
    EXPECT_EQ(lone->GetCreatureAnimation()->get_time(), 0.0);
}

// A stopped animation left at the end of its period comes back to its
// start at the next step, as a running one does.
TEST_F(Kinds, AStoppedAnimationAtItsPeriodsEndComesBackToItsStart)
{
    auto* lone = MakeAs<Character>("a/b/c/Normal/0", 700, 200);
    norv::animate::Animation* animation = lone->GetCreatureAnimation();
    ASSERT_EQ(animation->get_speed(), 0.0);
    // An animation of no length would make the last check pass without proving anything, since its
    // end and its start would both be 0.
    ASSERT_GT(animation->get_length(), 0.0);
    // Puts the animation exactly on its end while its speed is 0, so the return to 0 can't come
    // from time moving on.
    animation->set_time(animation->get_length());
    Step(0.1f);
    EXPECT_EQ(animation->get_time(), 0.0);
}

TEST_F(Kinds, AStarredMonsterKeepsItsOwnAnimationSpeed)
{
    auto* starred = MakeAs<BornShape>("a/b/c/Starred/0", 300, 200);
    auto* red = MakeAs<Character>("a/b/c/Normal/0", 380, 200);
    // Both have colour 0, so the starred monster and the plain one form a chain of two. The
    // starred one still runs at 1, neither stopped at 0 nor sped up to 1000 as plain monsters are.
    Links().Link(starred, red);
    red->OnLinksChanged();
    EXPECT_EQ(starred->GetChainLength(), 2);
    EXPECT_EQ(starred->GetCreatureAnimation()->get_speed(), 1.0);
    EXPECT_NE(player().Find(starred->GetPicture(), norv::Atom("born")), nullptr);
}

TEST_F(Kinds, ABottleCarriesItsBottleAndCountsWhenCollected)
{
    // The asset ends in 0 but the colour index is 1: a bottle has a fixed colour whatever its name
    // says.
    auto* bottle = MakeAs<BottleShape>("a/b/c/LifePowerup/0");
    EXPECT_EQ(bottle->GetColourIndex(), 1);
    auto* sprite = dynamic_cast<Sprite*>(bottle->GetBottle());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->get_parent(), bottle->GetPicture());
    // A position relative to the monster's picture, its parent, so the bottle moves along with it
    // and needs no update of its own place.
    EXPECT_EQ(sprite->get_position(), (norv::math::Vector3<float>{0, 0, -0.2f}));
    // 80 steps of 1/64 s are 1.25 s, a quarter second into the second loop. The rise to 0.3 takes
    // half a second, so the value there is 0.3 x 0.25 / 0.5 = 0.15.
    Step(1.0f / 64, 80);
    // "shapes/bottle.anim" goes 0, 0.3, 0 over a second, looping.
    EXPECT_NEAR(sprite->get_transparency(), 0.15, 1e-4);

    // A collected bottle goes into its own count and leaves no entry among the removed shapes,
    // unlike a monster. Code that sums up a turn has to read both.
    bottle->Die(turns_);
    EXPECT_TRUE(bottle->IsDying());
    EXPECT_EQ(turns_.GetCurrent().bottles_collected, 1);
    EXPECT_TRUE(turns_.GetCurrent().removed_shapes.empty());
}

TEST_F(Kinds, ACollectedMonsterLeavesItsEntryAndDiesOnce)
{
    auto* bubble = MakeAs<Character>("a/b/c/SoapBubblePowerup/3", 250, 150);
    bubble->Die(turns_);
    EXPECT_TRUE(bubble->IsDying());
    // An assertion, not an expectation: calling front on an empty record would be undefined, so
    // the test has to stop here.
    ASSERT_EQ(turns_.GetCurrent().removed_shapes.size(), 1u);
    const RemovedShapeEntry& entry = turns_.GetCurrent().removed_shapes.front();
    EXPECT_EQ(entry.kind, 0);
    EXPECT_EQ(entry.colour_index, 3);
    EXPECT_EQ(entry.position.x, 250.0f);
    EXPECT_EQ(entry.position.y, 150.0f);
    EXPECT_TRUE(entry.bubble);
    EXPECT_FALSE(entry.frozen);
    // Counted after the first death, so whatever that death added to the layer is already included
    // and only a second addition would show.
    const std::size_t pictures = field()->find_node(norv::Atom("CharactersLayer"), false)->get_children().size();
    bubble->Die(turns_);
    // The second death plays no second animation.
    EXPECT_EQ(field()->find_node(norv::Atom("CharactersLayer"), false)->get_children().size(), pictures);
}

TEST_F(Kinds, AStarredMonsterIsCountedOnce)
{
    auto* starred = MakeAs<BornShape>("a/b/c/Starred/4");
    // Unlike ice, where each hit leaves an entry, a starred monster ignores the second call
    // altogether: one count and one entry remain.
    starred->Die(turns_);
    starred->Die(turns_);
    EXPECT_TRUE(starred->IsCollected());
    EXPECT_TRUE(starred->IsDying());
    EXPECT_EQ(turns_.GetCurrent().monsters_collected, 1);
    ASSERT_EQ(turns_.GetCurrent().removed_shapes.size(), 1u);
    EXPECT_EQ(turns_.GetCurrent().removed_shapes.front().colour_index, 4);
}

// Attaches a bubble to a scene that has the layer for its picture but not the one for its bubbles.
// The failure has to leave both the scene and the shape as they were before.
TEST_F(Kinds, AMissingLayerLeavesNoHalfMadePicture)
{
    Node scene(norv::Atom("scene"), nullptr);
    Node* characters = new Node(norv::Atom("CharactersLayer"), &scene);
    // Made directly and not through Make, which would attach it to the fixture's complete field
    // and so never meet the missing layer.
    Shape* bubble = Shape::Create({"a/b/c/SoapBubblePowerup/0", norv::Atom("shape"), 480, 320}, &world());
    try {
        bubble->SetRootNode(&scene);
        ADD_FAILURE() << "a scene without \"BubblesLayer\" was taken";
    } catch (const norv::Gluck& gluck) {
        EXPECT_EQ(level_testing::text(gluck.get_what()), "Node \"BubblesLayer\" not found");
    }
    EXPECT_TRUE(characters->get_children().empty());
    EXPECT_EQ(bubble->GetPicture(), nullptr);
}

// Rocks and monsters differ only in the final depth: a monster ends 0.5 above its target, a rock
// exactly at it.
struct MergeRow {
    const char* asset;
    // Where the duplicate ends: the target's depth plus the raise.
    float raise;
};

// Kills a shape that has a merge target and follows the copy of its picture that plays the death.
// The copy has to reach the target plus the offset, then vanish from the parent.
TEST_F(Kinds, AMergingShapeFliesIntoItsTarget)
{
    for (const MergeRow& row : {MergeRow{"a/b/c/Normal/1", 0.5f}, MergeRow{"a/b/c/X/0/rock", 0.0f}}) {
        SCOPED_TRACE(row.asset);
        Node target(norv::Atom("target"), nullptr);
        target.set_position({100, 500, 4});
        Shape* shape = Make(row.asset, 300, 100);
        // The goal is the target's position plus this offset: (100, 500, 4) + (10, 20, 1) = (110,
        // 520, 5), before the raise.
        shape->SetMergeTarget(&target, {10, 20, 1});
        Node* parent = shape->GetPicture()->get_parent();
        const std::size_t before = parent->get_children().size();
        shape->Kill();
        ASSERT_TRUE(shape->IsDying());
        ASSERT_EQ(parent->get_children().size(), before + 1);
        // The copy is the newest child, so it is the last one in the list.
        Node* duplicate = parent->get_children().back();
        ASSERT_NE(player().Find(duplicate, norv::Atom("dying")), nullptr);

        player().Update(0.25f);
        // Half way, the chase has covered half of what was left.
        const norv::math::Vector3<float> goal{110, 520, 5 + row.raise};
        const norv::math::Vector3<float> from{300, 100, 10};
        // For the monster, half way from (300, 100, 10) to (110, 520, 5.5) is (205, 310, 7.75).
        // The rock ends at depth 5, so it is at 7.5 here.
        const norv::math::Vector3<float> at = duplicate->get_position();
        EXPECT_NEAR(at.x, from.x + (goal.x - from.x) * 0.5f, 1e-3);
        EXPECT_NEAR(at.y, from.y + (goal.y - from.y) * 0.5f, 1e-3);
        EXPECT_NEAR(at.z, from.z + (goal.z - from.z) * 0.5f, 1e-3);
        // Together with the first quarter second this goes past the end of the flight, after which
        // the copy must be gone.
        player().Update(0.5f);
        EXPECT_EQ(parent->get_children().size(), before);
        // The target is a local of this round and the shape was given its address, so the shape
        // has to go before the target does.
        delete shape;
    }
}

// The kinds in a running level: the HUD's bars, the watcher, the sound, the
// achievements and the end they reach.

using level_testing::Log;
using level_testing::LevelFile;

// Adds a line for each melted layer to the log the other recorders write to, so a test can check
// the order of calls across partners. The log has to outlive this object, which keeps a reference.
class KindEvents : public level_testing::RecordingEvents {
public:
    explicit KindEvents(Log& log) : RecordingEvents(log), log_(log) {}

    void OnMelt(Shape&, int layers_left) override { log_.push_back("melt " + std::to_string(layers_left)); }

private:
    Log& log_;
};

// Writes a line with the prefix "achievement " for each call, so a test can pick out these lines
// alone.
class KindAchievements : public LevelAchievements {
public:
    explicit KindAchievements(Log& log) : log_(log) {}

    void OnMonsterDeath(Shape& shape) override { log_.push_back("achievement death " + Class(shape)); }
    void OnStarredCollected(Shape&) override { log_.push_back("achievement starred collected"); }
    void OnStarredLost(Shape&) override { log_.push_back("achievement starred lost"); }
    void OnRockDeath(Shape&) override { log_.push_back("achievement rock death"); }

private:
    // Only starred monsters are told apart. Anything else, an ice cube for one, is logged as
    // "monster".
    static std::string Class(const Shape& shape) { return shape.GetKind() == Shape::BornKind ? "starred" : "monster"; }

    Log& log_;
};

// Logs what the level hands to the bar. A collected monster is also passed on to the base, whose
// count the tests read; a bottle is only logged.
class KindHud : public level_testing::RecordingHud {
public:
    KindHud(Level& level, const LevelParameters& parameters, Log& log)
        : RecordingHud(level, parameters, log), log_(log)
    {
    }

    void OnMonsterCollected(Shape& monster) override
    {
        log_.push_back("hud monster");
        RecordingHud::OnMonsterCollected(monster);
    }
    void OnBottleCollected(norv::lib3d::node::Node* bottle) override
    {
        // Null gets a line of its own, so a test can show that the HUD wasn't called without a
        // bottle.
        log_.push_back(bottle != nullptr ? "hud bottle" : "hud no bottle");
    }

private:
    Log& log_;
};

class KindsInLevel : public level_testing::LevelFixture {
protected:
    // Starts the level of the file on a fresh copy of the game scene (an
    // ended level's sequence takes its labels), with partners that hear what
    // the kinds tell them, and lets its shapes link.
    Level& Play(const LevelFile& file)
    {
        // The previous level has to end before the next is set up, since a test calls Play once
        // per row.
        level_.reset();
        LevelServices services = partners_.Services();
        // The HUD is made by the level, so the test keeps a plain pointer to it on the way out.
        // That pointer is good only until the level lets its HUD go, and the next Play replaces
        // it.
        services.make_hud = [this](Level& level, norv::lib3d::node::Node*, const LevelParameters& parameters) {
            auto made = std::make_unique<KindHud>(level, parameters, log());
            hud_ = made.get();
            return made;
        };
        services.achievements = std::make_shared<KindAchievements>(log());
        services.events = &events_;
        // Load receives only the services, so the level file and the current profile have to be in
        // place before it is called.
        Write("data/levels/test.xml", file.Xml());
        CurrentLevelProfile = &CurrentPlayer().GetLevels().GetLevelProfile(1, LevelProfile::Standard);
        level_ = Level::Load(services);
        scene_ = NewField();
        level_->Start(scene_);
        Frame();
        // Starting and linking write to the log too. Clearing it here lets tests compare the whole
        // log with just the lines they caused.
        log().clear();
        return *level_;
    }
    // Matches a whole line, not a part of one, so the text has to be complete.
    bool Logged(const std::string& line) { return std::find(log().begin(), log().end(), line) != log().end(); }

    KindEvents events_{log()};
    KindHud* hud_ = nullptr;
    norv::lib3d::node::Node* scene_ = nullptr;
};

LevelFile StillWith(std::vector<level_testing::Item> shapes,
                    std::vector<std::pair<std::string, std::string>> properties = {}, int energy = 100)
{
    LevelFile file;
    file.shapes = std::move(shapes);
    file.properties = level_testing::StillField(energy);
    file.properties.insert(file.properties.end(), properties.begin(), properties.end());
    return file;
}

// The monster flies into the bar only while the bar holds fewer than the goal: 0 of 2 flies, while
// 1 of 1 and 0 of 0 don't.
struct CollectedRow {
    const char* goal;
    // Starred monsters in the bar before the tap.
    int in_bar;
    bool flies_into_bar;
};

// Whether the bar has room or not, the tap has to count the starred monster as collected. On a
// night level a mistake here would show as a lost level.
TEST_F(KindsInLevel, ACollectedStarredMonsterIsNeverLost)
{
    const CollectedRow rows[] = {{"2", 0, true}, {"1", 1, false}, {"0", 0, false}};
    for (const CollectedRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "goal " << row.goal << ", in the bar " << row.in_bar);
        // Night: a starred monster lost would end the level.
        Level& level = Play(StillWith({level_testing::Starred(300, 300, 2), level_testing::Monster(380, 300, 2),
                                       level_testing::Starred(800, 100, 1)},
                                      {{"starCountGoal", row.goal}, {"backgroundType", "BackgroundNight"}}));
        auto* starred = dynamic_cast<BornShape*>(ShapeAt(0));
        ASSERT_NE(starred, nullptr);
        // Fills the bar by telling the HUD directly. The third shape, far from the tapped pair,
        // lends itself for the call and stays in the level.
        for (int i = 0; i < row.in_bar; ++i)
            hud_->OnMonsterCollected(*ShapeAt(2));
        // The calls that filled the bar logged "hud monster" themselves, which would hide whether
        // the tap did.
        log().clear();
        // Starred monsters' pictures hang directly from the scene, so a death played on a copy
        // would show up in this count.
        const std::size_t pictures = scene_->get_children().size();

        level.Tap(300, 300);
        EXPECT_TRUE(starred->IsCollected());
        EXPECT_TRUE(starred->IsDying());
        ASSERT_EQ(level.GetTurns().GetTurnCount(), 1);
        const TurnRecord& turn = *level.GetTurns().GetPastTurns().front();
        EXPECT_EQ(turn.monsters_collected, 1);
        ASSERT_EQ(turn.removed_shapes.size(), 2u);
        EXPECT_EQ(turn.removed_shapes.front().kind, Shape::BornKind);
        // The turn counts the monster in all three rows, but the bar grows only in the first.
        EXPECT_EQ(hud_->GetCollectedMonsters(), row.in_bar + (row.flies_into_bar ? 1 : 0));
        EXPECT_EQ(Logged("hud monster"), row.flies_into_bar);
        EXPECT_EQ(Logged("achievement starred collected"), row.flies_into_bar);
        EXPECT_TRUE(Logged("achievement death starred"));
        EXPECT_TRUE(Logged("die collected"));
        EXPECT_FALSE(Logged("effect " + std::to_string(GameSound::MonsterDied)));
        EXPECT_FALSE(Logged("achievement starred lost"));
        // It flies into the bar, or just goes, playing no death.
        EXPECT_EQ(scene_->get_children().size(), pictures);
        // Gives the level a frame to act on the removed shapes before it is asked whether it is
        // lost.
        Frame();
        EXPECT_FALSE(level.IsLost());
    }
}

TEST_F(KindsInLevel, AStarredMonsterLostEndsOnlyANightLevel)
{
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        Level& level = Play(StillWith({level_testing::Starred(300, 300)},
                                      {{"backgroundType", night ? "BackgroundNight" : "BackgroundDay"}}));
        // Play clears the log but not the sounds, and the check below reads the first sound.
        partners_.effects.clear();
        const std::size_t pictures = scene_->get_children().size();
        ShapeAt(0)->Kill();
        EXPECT_TRUE(ShapeAt(0)->IsDying());
        EXPECT_EQ(partners_.effects.front(), GameSound::MonsterDied);
        EXPECT_TRUE(Logged("achievement starred lost"));
        EXPECT_TRUE(Logged("achievement death starred"));
        // Asked straight after Kill with no frame between, so the loss has to be decided within
        // the death itself.
        EXPECT_EQ(level.IsLost(), night);
        EXPECT_EQ(Logged("end lost monster"), night);
        // A lost monster plays its death on a copy of its picture.
        EXPECT_EQ(scene_->get_children().size(), pictures + 1);
    }
}

struct BottleRow {
    int energy;
    bool handed_to_bar;
};

TEST_F(KindsInLevel, ACollectedBottlePoursIntoTheManaBarWhenThereIsOne)
{
    // A level with energy has a mana bar to pour into, one with energy 0 has none. The bottle is
    // counted in the turn either way.
    for (const BottleRow& row : {BottleRow{100, true}, BottleRow{0, false}}) {
        SCOPED_TRACE(row.energy);
        // The neighbour has colour 1 because that is a bottle's fixed colour: the two link into a
        // chain of two, which a tap can collect.
        Level& level = Play(StillWith(
            {{"Bottle", "data/monsters/m/LifePowerup/0", 300, 300}, level_testing::Monster(380, 300, 1)}, {},
            row.energy));
        level.Tap(300, 300);
        EXPECT_EQ(Logged("hud bottle"), row.handed_to_bar);
        EXPECT_FALSE(Logged("hud no bottle"));
        ASSERT_EQ(level.GetTurns().GetTurnCount(), 1);
        const TurnRecord& turn = *level.GetTurns().GetPastTurns().front();
        EXPECT_EQ(turn.bottles_collected, 1);
        // The monster beside it only.
        ASSERT_EQ(turn.removed_shapes.size(), 1u);
        EXPECT_EQ(turn.removed_shapes.front().kind, Shape::CharacterKind);
    }
}

TEST_F(KindsInLevel, AnIceCubeTellsOfEachLayerItLoses)
{
    Play(StillWith({{"Ice", "data/monsters/m/DoubleIceCubePowerup/0", 300, 300}}));
    ShapeAt(0)->Kill();
    EXPECT_FALSE(ShapeAt(0)->IsDying());
    // The achievements hear of a death at each hit, before the melt is told and even though the
    // cube survives the first. The last layer brings no "melt 0", just the death.
    EXPECT_EQ(log(), (Log{"achievement death monster", "melt 1"}));
    ShapeAt(0)->Kill();
    EXPECT_TRUE(ShapeAt(0)->IsDying());
    EXPECT_EQ(log(), (Log{"achievement death monster", "melt 1", "achievement death monster"}));
}

TEST_F(KindsInLevel, EachDeathReachesTheAchievements)
{
    Level& level = Play(StillWith({level_testing::Monster(300, 300, 2), level_testing::Monster(380, 300, 2),
                                   {"Rock", "data/x/x/X/0/rock", 700, 300}}));
    // The tap takes the two linked monsters, one call each. The rock stands apart and is killed by
    // hand, and it reports through a call of its own.
    level.Tap(300, 300);
    ShapeAt(2)->Kill();
    EXPECT_EQ(partners_.Lines("achievement "),
              (Log{"achievement death monster", "achievement death monster", "achievement rock death"}));
}

} // namespace
