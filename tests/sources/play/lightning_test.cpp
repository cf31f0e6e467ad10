/*
 * Checks what a bomb sets off: a lightning chain that hops along the links between shapes and
 * sends a bolt for each hop. The level stands still meanwhile. A bolt strikes once late in its
 * flight, collecting a monster or killing another shape, and counts down the chain's pending
 * strikes. When none are left the turn is closed and the level runs on, unless it has ended or is
 * paused. Some tests play this through a tap and whole frames, others build a chain or a bolt by
 * hand and apply chosen progress values.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bomb_fixture.h"
#include "quobble/play/bomb_shape.h"
#include "quobble/play/lightning_bolt.h"
#include "quobble/play/lightning_chain.h"

namespace {

using namespace bomb_testing;

// Pairs a tracking pointer with the shape's position at the moment of the call. The pointer lets a
// bolt follow the shape, and the position is what is left to it when the shape has gone.
LightningArcs::End EndAt(Shape* shape)
{
    return {norv::TrackingPointer(static_cast<ShapeBehaviour*>(shape)), shape->GetPixelPosition()};
}

class LightningTest : public BombFixture {
protected:
    // Frames until the lightning is over (a second is plenty).
    void PlayOut() { Frame(1.0f / 64, 64); }
};

TEST_F(LightningTest, ATappedPairWithABombEndsFullyCollected)
{
    // The shapes are 80 apart and so linked. That makes two bolts, one from the bomb to the
    // monster and one from the monster back to the bomb. The level starts with 50 mana.
    Level& level = Play(Still({Bomb(300, 300), Monster(380, 300)}, 50));
    level.Tap(380, 300);
    EXPECT_EQ(partners_.Lines("tap "), Log{"tap 380 300 bomb"});
    EXPECT_EQ(partners_.Lines("explode "), Log{"explode 300 300 bolts 2"});
    EXPECT_FALSE(level.IsRunning());
    EXPECT_TRUE(level.IsLightningRunning());
    // The tap costs no mana and ends no turn: the lightning does.
    EXPECT_EQ(level.GetMana(), 50);
    EXPECT_EQ(level.GetTurns().GetTurnCount(), 0);
    PlayOut();
    EXPECT_TRUE(level.GetShapes().empty());
    EXPECT_EQ(level.GetScore(), 50);
    EXPECT_EQ(level.GetMana(), 50);
    EXPECT_EQ(level.GetTurns().GetTurnCount(), 1);
    EXPECT_TRUE(level.IsRunning());
    EXPECT_FALSE(level.IsLightningRunning());
    // The monster's bolt collects the pair; the bomb's then finds nothing.
    EXPECT_EQ(partners_.Lines("strike "), (Log{"strike 300 300 to 380 300", "strike - to -"}));
    EXPECT_EQ(partners_.Lines("collect "), Log{"collect 2 0 50 50"});
}

// The outer monsters are 80 from the bomb but about 113 from each other, beyond the link reach.
// After the first strike the bomb is gone, so later lines show "-" as their source, yet those
// bolts still strike.
TEST_F(LightningTest, ARingOfFourAroundTheBombIsStruckOnceEach)
{
    // The bomb with its red partner right, blue above, yellow left, purple
    // below: none linked to another but the bomb.
    Level& level = Play(Still({Bomb(400, 300), Monster(480, 300), Monster(400, 380, 2), Monster(320, 300, 1),
                               Monster(400, 220, 3)}));
    level.Tap(480, 300);
    EXPECT_EQ(partners_.Lines("explode "), Log{"explode 400 300 bolts 5"});
    PlayOut();
    // One hop to the four in link order, then the partner's hop back to the
    // bomb, collected with it by then: skipped, and still counted.
    EXPECT_EQ(partners_.Lines("strike "), (Log{"strike 400 300 to 480 300", "strike - to 400 380",
                                               "strike - to 320 300", "strike - to 400 220", "strike - to -"}));
    // The bomb goes together with its red partner for 50 points, then each single monster adds 25,
    // which makes 125. The whole explosion is one turn with five removed shapes.
    EXPECT_EQ(partners_.Lines("collect "),
              (Log{"collect 2 0 50 50", "collect 1 0 25 75", "collect 1 0 25 100", "collect 1 0 25 125"}));
    EXPECT_TRUE(level.GetShapes().empty());
    ASSERT_EQ(level.GetTurns().GetTurnCount(), 1);
    const TurnRecord& turn = *level.GetTurns().GetPastTurns().front();
    EXPECT_EQ(turn.bombs_exploded, 1);
    EXPECT_EQ(turn.removed_shapes.size(), 5u);
    EXPECT_TRUE(level.IsRunning());
}

TEST_F(LightningTest, TheHopsGoDepthFirstInLinkOrder)
{
    // A row: E C B A D F, the bomb B in the middle; links go B-A, B-C, A-D,
    // C-E, D-F. Breadth first would reach E before F.
    Level& level = Play(Still({Bomb(400, 300), Monster(480, 300, 2), Monster(320, 300, 1), Monster(560, 300, 3),
                               Monster(640, 300, 0), Monster(240, 300, 2)}));
    Shape* bomb = ShapeAt(0);
    // The set has no order of its own, so the order of the strikes must come from the links. The
    // bomb is left out, which is why no hop leads back to it and five strikes are pending.
    std::unordered_set<Shape*> reachable;
    for (int index = 1; index < 6; ++index)
        reachable.insert(ShapeAt(index));
    // Built by hand instead of through Explode. Making the chain already stops the level, before
    // the player has it.
    auto lightning = std::make_unique<LightningChain>(field(), level.GetTurns(), *bomb, reachable);
    EXPECT_EQ(lightning->GetPending(), 5);
    EXPECT_FALSE(level.IsRunning());
    player().Add(&level, std::move(lightning), norv::Atom(LightningChain::PlayerName));
    PlayOut();
    Log targets;
    // Keeps only what follows " to ", the position of the struck shape.
    for (const std::string& line : partners_.Lines("strike "))
        targets.push_back(line.substr(line.find(" to ") + 4));
    // The bomb strikes both neighbours, A and C. A's side is then followed to its end, D and F,
    // before C's neighbour E has its turn.
    EXPECT_EQ(targets, (Log{"480 300", "320 300", "560 300", "640 300", "240 300"}));
    EXPECT_EQ(level.GetTurns().GetTurnCount(), 1);
    EXPECT_TRUE(level.IsRunning());
}

// With no bolts there is no last strike to close the turn, so the chain's own first update has to
// do it. Until then the level stays stopped.
TEST_F(LightningTest, ALoneBombEndsItsTurnAtTheFirstUpdate)
{
    Level& level = Play(Still({Bomb(300, 300)}));
    auto* bomb = static_cast<BombShape*>(ShapeAt(0));
    bomb->Explode(level.GetTurns());
    EXPECT_EQ(partners_.Lines("explode "), Log{"explode 300 300 bolts 0"});
    EXPECT_FALSE(level.IsRunning());
    EXPECT_TRUE(level.IsLightningRunning());
    Frame();
    EXPECT_TRUE(level.IsRunning());
    EXPECT_FALSE(level.IsLightningRunning());
    ASSERT_EQ(level.GetTurns().GetTurnCount(), 1);
    EXPECT_EQ(level.GetTurns().GetPastTurns().front()->bombs_exploded, 1);
}

TEST_F(LightningTest, ABoltGrowsFromItsTargetBackToItsSource)
{
    Level& level = Play(Still({Monster(400, 300, 0), Monster(900, 600, 1)}));
    Shape* source = ShapeAt(0);
    Shape* target = ShapeAt(1);
    // The chain has nothing to reach; it is here only because a bolt needs one to report to, and
    // it is declared first so that it outlives the bolts.
    LightningChain lightning(field(), level.GetTurns(), *source, {});
    struct Case {
        float x, y;
        float progress;
        float length;
        float rotation;
    };
    const float turn = 3.1415f;
    const float pi = 3.14159265f;
    // The picture spans 115 pixels at scale 1, so 230 pixels need scale 2. The bolt reaches full
    // length at a tenth of its time: progress 0.05 gives half of 1, and 0.1 already gives 2.
    for (const Case& c : {Case{515, 300, 0.05f, 0.5f, turn}, Case{515, 300, 0.5f, 1, turn},
                          Case{285, 300, 0.2f, 1, turn - pi}, Case{400, 530, 0.7f, 2, turn + pi / 2},
                          Case{400, 70, 0.1f, 2, turn - pi / 2},
                          // Ends on one point: no turn at all, no NaN.
                          Case{400, 300, 0.5f, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.y));
        // Moved before the bolt is made, since EndAt records the position when it is called.
        target->SetPosition({c.x, c.y});
        LightningBolt bolt(field(), EndAt(source), EndAt(target), lightning);
        bolt.Apply(c.progress);
        norv::lib3d::node::Sprite* sprite = bolt.GetSprite();
        EXPECT_EQ(sprite->get_name(), norv::Atom("Lightning Element"));
        // The sprite sits on the target, and the half turn in its rotation makes it stretch back
        // towards the source.
        EXPECT_EQ(sprite->get_position(), (norv::math::Vector3<float>{c.x, c.y, 9}));
        EXPECT_NEAR(sprite->get_scale().x, c.length, 1e-5f);
        EXPECT_EQ(sprite->get_scale().y, 0.7f);
        EXPECT_EQ(sprite->get_scale().z, 1.0f);
        EXPECT_NEAR(sprite->get_rotation().z, c.rotation, 1e-4f);
        EXPECT_EQ(sprite->get_rotation().x, 0.0f);
        // One case stops at 0.7 exactly, so a strike needs more than that.
        EXPECT_FALSE(bolt.HasStruck());
    }
    // Anchored at its left middle (the frame is 16 high).
    LightningBolt bolt(field(), EndAt(source), EndAt(target), lightning);
    bolt.Apply(0.2f);
    Realise();
    EXPECT_EQ(bolt.GetSprite()->get_anchor_offset().x, 0.0f);
    // Half of the frame's height of 16, downwards.
    EXPECT_EQ(bolt.GetSprite()->get_anchor_offset().y, -8.0f);
}

TEST_F(LightningTest, ABoltFollowsItsEndsAndKeepsWhereAGoneOneWas)
{
    Level& level = Play(Still({Monster(400, 300, 0), Monster(515, 300, 1)}));
    Shape* source = ShapeAt(0);
    Shape* target = ShapeAt(1);
    LightningChain lightning(field(), level.GetTurns(), *source, {});
    LightningBolt bolt(field(), EndAt(source), EndAt(target), lightning);
    target->SetPosition({515, 400});
    bolt.Apply(0.2f);
    EXPECT_EQ(bolt.GetSprite()->get_position(), (norv::math::Vector3<float>{515, 400, 9}));
    // Taken out of the level's list before the delete, so that the level keeps no pointer to a
    // deleted shape.
    level.GetShapes().remove(target);
    delete target;
    bolt.Apply(0.3f);
    // The position kept is the last one followed, 400 high, not the 300 the bolt was made with.
    EXPECT_EQ(bolt.GetSprite()->get_position(), (norv::math::Vector3<float>{515, 400, 9}));
    // Struck once, past 70 %: a target that is gone is skipped but counted.
    bolt.Apply(0.75f);
    bolt.Apply(0.9f);
    EXPECT_TRUE(bolt.HasStruck());
    // The chain was made with no hops, so its count starts at 0 and one strike takes it to -1.
    // Striking again at 0.9 would have made it -2.
    EXPECT_EQ(lightning.GetPending(), -1);
    EXPECT_EQ(partners_.Lines("strike "), Log{"strike 400 300 to -"});
}

// The rock dies with the cause "struck" and gives no "collect" line, so it brings no points.
TEST_F(LightningTest, AStruckShapeThatIsNoMonsterDiesByItsOwnDeath)
{
    Level& level = Play(Still({Monster(400, 300, 0), {"Rock", "a/b/c/X/0/rock", 480, 300}}));
    Shape* rock = ShapeAt(1);
    LightningChain lightning(field(), level.GetTurns(), *ShapeAt(0), {});
    LightningBolt bolt(field(), EndAt(ShapeAt(0)), EndAt(rock), lightning);
    bolt.Apply(0.8f);
    EXPECT_TRUE(rock->IsDying());
    EXPECT_TRUE(InOrder(log(), {"strike 400 300 to 480 300", "die struck"})) << Joined(log());
    EXPECT_TRUE(partners_.Lines("collect ").empty());
}

TEST_F(LightningTest, ALightningAnimationOfNoLengthStrikesAtOnce)
{
    // Written before Play, so that the level finds this animation. Its only key is at time 0,
    // which gives it no length.
    Write("data/shapes/lightning.anim",
          "<Animation><double><PrimitiveAnimation Target=\"\" Param=\"Transparency\"><Envelope><Keys>"
          "<Key Time=\"0\" Value=\"1\"/></Keys></Envelope></PrimitiveAnimation></double></Animation>");
    Level& level = Play(Still({Bomb(300, 300), Monster(380, 300)}));
    level.Tap(380, 300);
    // The hop starts its bolt in the first frame; the bolt strikes in its
    // first update, the next frame.
    Frame(1.0f / 64, 2);
    EXPECT_EQ(partners_.Lines("strike "), Log{"strike 300 300 to 380 300"});
    // The bolt's sprite leaves the scene once the bolt is over.
    EXPECT_EQ(field()->find_node(norv::Atom("Lightning Element"), true), nullptr);
    PlayOut();
    EXPECT_TRUE(level.GetShapes().empty());
    EXPECT_TRUE(level.IsRunning());
}

// The starred monster is linked to the bomb, so a bolt collects it and meets the goal of one star.
// The end of the lightning would otherwise set the level running again, which must not happen
// after a win.
TEST_F(LightningTest, AWinByLightningKeepsTheLevelStopped)
{
    LevelFile file = Still({Bomb(300, 300), Monster(380, 300), Starred(300, 380, 2)});
    file.properties.emplace_back("starCountGoal", "1");
    Level& level = Play(file);
    level.Tap(380, 300);
    PlayOut();
    EXPECT_EQ(partners_.Lines("end "), Log{"end won goal"});
    EXPECT_TRUE(level.IsFinished());
    EXPECT_FALSE(level.IsLost());
    EXPECT_FALSE(level.IsRunning());
}

TEST_F(LightningTest, APauseWhenTheLastBoltStrikesKeepsTheLevelStopped)
{
    Level& level = Play(Still({Bomb(300, 300), Monster(380, 300)}));
    // Answers that the game is paused for the whole lightning. The turn is still counted and the
    // lightning still ends; only the restart of the level is held back.
    level.GetServices().is_paused = [] { return true; };
    level.Tap(380, 300);
    PlayOut();
    EXPECT_EQ(level.GetTurns().GetTurnCount(), 1);
    EXPECT_FALSE(level.IsLightningRunning());
    EXPECT_FALSE(level.IsFinished());
    EXPECT_FALSE(level.IsRunning());
}

} // namespace
