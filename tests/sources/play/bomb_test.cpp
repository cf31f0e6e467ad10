#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bomb_fixture.h"
#include "norv/core/string_table.h"
#include "quobble/kit/game_sound.h"
#include "quobble/play/bomb_shape.h"
#include "quobble/play/link.h"

namespace {

using namespace bomb_testing;

Item FieldObject(const char* category, float x, float y, int number = 1)
{
    return {"Object", "a/b/c/X/" + std::to_string(number) + "/" + category, x, y};
}

// "X Y" of a shape's place.
std::string Where(const Shape* shape)
{
    return text(shape->GetPixelPosition().x) + " " + text(shape->GetPixelPosition().y);
}

class BombTest : public BombFixture {
protected:
    // The shape of the list at that place, or null.
    Shape* At(float x, float y) const
    {
        for (Shape* shape : level_->GetShapes()) {
            if (Where(shape) == text(x) + " " + text(y))
                return shape;
        }
        return nullptr;
    }
    std::vector<BombShape*> Bombs() const
    {
        std::vector<BombShape*> bombs;
        for (Shape* shape : level_->GetShapes()) {
            if (auto* bomb = dynamic_cast<BombShape*>(shape))
                bombs.push_back(bomb);
        }
        return bombs;
    }
};

TEST_F(BombTest, TheLightningPowerUpIsAShakingBombOnAMonster)
{
    Play(Still({Bomb(300, 300, 2)}));
    auto* bomb = dynamic_cast<BombShape*>(ShapeAt(0));
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->GetKind(), Shape::BombKind);
    EXPECT_TRUE(bomb->IsKind(Shape::CharacterKind));
    EXPECT_EQ(bomb->GetColourIndex(), 2);
    EXPECT_FALSE(bomb->IsExploded());
    norv::lib3d::node::Node* sprite = bomb->GetPicture()->find_node(norv::Atom("Bomb"), false);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->get_position(), (norv::math::Vector3<float>{0, 0, -0.5f}));
    const BaseAnimation* animation = player().Find(sprite, norv::Atom("Bomb Animation"));
    const BaseAnimation* shake = player().Find(bomb->GetPicture(), norv::Atom("BombShake"));
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(shake, nullptr);
    EXPECT_TRUE(animation->IsLooping());
    EXPECT_TRUE(shake->IsLooping());
    EXPECT_EQ(shake->GetDuration(), 1.0f);
    // The picture jitters within 5 pixels of the body.
    Frame(1.0f / 64, 10);
    const norv::math::Vector3<float> at = bomb->GetPicture()->get_position();
    EXPECT_LE(std::abs(at.x - 300), 5.0f);
    EXPECT_LE(std::abs(at.y - 300), 5.0f);
    EXPECT_NE(at, (norv::math::Vector3<float>{300, 300, 10}));
}

TEST_F(BombTest, TheBombShakesOverItsWholeFivePixels)
{
    Play(Still({Bomb(300, 300, 2)}));
    const Shape* bomb = ShapeAt(0);
    // Uniform draws: in 256 frames some come within a tenth of the edge.
    float reach = 0;
    for (int frame = 0; frame < 256; ++frame) {
        Frame();
        const norv::math::Vector3<float> at = bomb->GetPicture()->get_position();
        reach = std::max({reach, std::abs(at.x - 300), std::abs(at.y - 300)});
    }
    EXPECT_LE(reach, 5.0f);
    EXPECT_GT(reach, 4.9f);
}

TEST_F(BombTest, AMonsterBecomesABombThatKeepsItsLinks)
{
    // A blue pair far from the press, nothing else to choose.
    Level& level = Play(Still({Monster(100, 200, 0), Monster(500, 200, 2), Monster(580, 200, 2)}));
    Shape* monster = At(500, 200);
    Shape* partner = At(580, 200);
    ASSERT_EQ(level.GetLinks().GetLinkCount(), 1u);
    const Link* link = level.GetLinks().GetLinks().front();
    level.GetTurns().GetCurrent().press_position = {100, 200};
    level.MakeBomb(level.GetTurns());

    const std::vector<BombShape*> bombs = Bombs();
    ASSERT_EQ(bombs.size(), 1u);
    BombShape* bomb = bombs.front();
    EXPECT_EQ(Where(bomb), "500 200");
    EXPECT_EQ(bomb->GetColourIndex(), 2);
    EXPECT_EQ(level.GetShapes().back(), bomb);
    EXPECT_NE(bomb->GetPicture(), nullptr);
    EXPECT_TRUE(monster->IsDying());
    // The same link object, now between the bomb and the partner.
    ASSERT_EQ(level.GetLinks().GetLinkCount(), 1u);
    EXPECT_EQ(level.GetLinks().GetLinks().front(), link);
    EXPECT_EQ(level.GetLinks().GetNeighbours(partner), std::list<Shape*>{bomb});
    EXPECT_TRUE(level.GetLinks().GetNeighbours(monster).empty());
    EXPECT_EQ(bomb->GetChainLength(), 2);
    EXPECT_EQ(level.GetNextBombScore(), 5000);
    const norv::WString& lightning = norv::strings::get("bonus_lightning");
    const std::string bonus = "hud bonus " + std::string(lightning.begin(), lightning.end()) + " at 500 200";
    EXPECT_TRUE(InOrder(log(), {"transfer from 500 200", "die replaced", "shape bomb 0 at 500 200",
                                "tutorial load bomb", bonus}))
        << Joined(log());
    // The bomb hint comes once per player.
    EXPECT_EQ(CurrentPlayer().GetBombHints(), 1);
    log().clear();
    level.MakeBomb(level.GetTurns());
    EXPECT_TRUE(partners_.Lines("tutorial load").empty());
}

TEST_F(BombTest, TheNearestCandidateAnywhereOnTheFieldBecomesTheBomb)
{
    // Candidates are live plain monsters in chains long enough to collect;
    // the distance is plain, in pixels, strictly below 10000.
    struct Case {
        const char* name;
        std::vector<Item> shapes;
        // Where the bomb comes, or none.
        bool made;
        float x, y;
    };
    const Case cases[] = {
        {"a pair several hundred pixels away", {Monster(800, 560, 1), Monster(880, 560, 1)}, true, 800, 560},
        {"the nearer pair",
         {Monster(700, 100, 1), Monster(780, 100, 1), Monster(300, 100, 2), Monster(300, 180, 2)},
         true,
         300,
         100},
        {"equals: the first in the list",
         {Monster(100, 180, 3), Monster(100, 260, 3), Monster(180, 100, 1), Monster(260, 100, 1)},
         true,
         100,
         180},
        {"not the nearer starred monster", {Starred(400, 400, 1), Monster(480, 400, 1)}, true, 480, 400},
        {"a lone monster and a stone", {Monster(120, 100, 1), FieldObject("land", 160, 300, 3)}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Item> shapes = c.shapes;
        // The tapped monster itself dies, so it is no candidate.
        shapes.insert(shapes.begin(), Monster(100, 100, 0));
        Level& level = Play(Still(shapes));
        level.GetTurns().GetCurrent().press_position = {100, 100};
        ASSERT_TRUE(ShapeAt(0)->Kill());
        level.MakeBomb(level.GetTurns());
        const std::vector<BombShape*> bombs = Bombs();
        EXPECT_EQ(level.GetNextBombScore(), 5000);
        ASSERT_EQ(bombs.size(), c.made ? 1u : 0u);
        if (c.made) {
            EXPECT_EQ(Where(bombs.front()), text(c.x) + " " + text(c.y));
        }
        level_.reset();
    }
}

TEST_F(BombTest, ATurnPastTheNextBombScoreMakesABombOnDayLevelsWithLightning)
{
    struct Case {
        const char* name;
        int score;
        std::vector<std::pair<std::string, std::string>> extra;
        bool made;
        int next;
    };
    const Case cases[] = {
        {"2600", 2600, {}, true, 5000},
        {"exactly 2500", 2500, {}, false, 2500},
        {"lightning disabled", 2600, {{"disableLightning", "1"}}, false, 2500},
        {"a night level", 2600, {{"backgroundType", "BackgroundNight"}}, false, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelFile file = Still({Monster(100, 100), Monster(180, 100), Monster(500, 300, 1), Monster(580, 300, 1)});
        file.properties.insert(file.properties.end(), c.extra.begin(), c.extra.end());
        Level& level = Play(file);
        level.AddScore(c.score - 50);
        level.Tap(100, 100);
        EXPECT_EQ(level.GetScore(), c.score);
        EXPECT_EQ(Bombs().size(), c.made ? 1u : 0u);
        EXPECT_EQ(level.GetNextBombScore(), c.next);
        level_.reset();
    }
}

TEST_F(BombTest, TheNextBombScoreGrowsWithoutACandidate)
{
    Level& level = Play(Still({Monster(100, 100), Monster(180, 100), Monster(500, 300, 1)}));
    level.AddScore(2550);
    level.Tap(100, 100);
    EXPECT_EQ(level.GetScore(), 2600);
    EXPECT_TRUE(Bombs().empty());
    EXPECT_EQ(level.GetNextBombScore(), 5000);
    EXPECT_TRUE(partners_.Lines("hud bonus").empty());
}

TEST_F(BombTest, ABlastGathersLinkedChainsAndWhatCanDieButNeverStonesOrBlocks)
{
    // Bomb and a red monster (the bomb's chain); a blue pair above the red
    // one, a rock left of the bomb, a stone below the bomb and a block below
    // the red one; a purple monster beside the blue pair's end, two links
    // away.
    Level& level = Play(Still({Bomb(200, 300), Monster(280, 300), Monster(280, 380, 2), Monster(360, 380, 2),
                               FieldObject("rock", 120, 300), FieldObject("land", 200, 220, 3),
                               FieldObject("indestructible", 280, 220), Monster(440, 380, 3)}));
    auto* bomb = static_cast<BombShape*>(At(200, 300));
    BombShape::KillSet kill;
    bomb->Blast(level.GetTurns(), kill);
    const BombShape::KillSet expected{bomb, At(280, 300), At(280, 380), At(360, 380), At(120, 300)};
    EXPECT_EQ(kill, expected);
    EXPECT_TRUE(bomb->IsExploded());
    EXPECT_EQ(level.GetTurns().GetCurrent().bombs_exploded, 1);
}

TEST_F(BombTest, ABombInAGatheredChainBlastsToo)
{
    // A red pair with the bomb; a yellow bomb and a yellow monster linked to
    // the red one; a purple monster linked only to the yellow monster.
    Level& level = Play(Still({Bomb(200, 300), Monster(280, 300), Bomb(280, 380, 1), Monster(360, 380, 1),
                               Monster(440, 380, 3)}));
    auto* bomb = static_cast<BombShape*>(At(200, 300));
    auto* second = static_cast<BombShape*>(At(280, 380));
    BombShape::KillSet kill;
    bomb->Blast(level.GetTurns(), kill);
    EXPECT_TRUE(second->IsExploded());
    EXPECT_EQ(level.GetTurns().GetCurrent().bombs_exploded, 2);
    // Only the second bomb's blast reaches the purple monster.
    EXPECT_TRUE(kill.contains(At(440, 380)));
    EXPECT_EQ(kill.size(), 5u);
}

TEST_F(BombTest, AChainWithTwoBombsExplodesOnceAndBlastsTwice)
{
    // Bomb, monster, bomb in a red row; a purple monster beside the second
    // bomb only.
    Level& level = Play(Still({Bomb(200, 300), Monster(280, 300), Bomb(360, 300), Monster(360, 380, 3)}));
    level.Tap(280, 300);
    EXPECT_EQ(partners_.Lines("tap "), Log{"tap 280 300 bomb"});
    EXPECT_EQ(partners_.Lines("explode "), Log{"explode 200 300 bolts 4"});
    EXPECT_EQ(partners_.effects, std::vector<int>{GameSound::LightningStrike});
    EXPECT_TRUE(partners_.Lines("collect ").empty());
    for (BombShape* bomb : Bombs())
        EXPECT_TRUE(bomb->IsExploded());
    EXPECT_EQ(level.GetTurns().GetCurrent().bombs_exploded, 2);
    Frame(1.0f / 64, 60);
    EXPECT_TRUE(level.GetShapes().empty());
    ASSERT_EQ(level.GetTurns().GetTurnCount(), 1);
    EXPECT_EQ(level.GetTurns().GetPastTurns().front()->bombs_exploded, 2);
    EXPECT_EQ(level.GetTurns().GetPastTurns().front()->removed_shapes.size(), 4u);
}

} // namespace
