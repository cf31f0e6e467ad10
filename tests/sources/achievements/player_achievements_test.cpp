// The game level's achievements: the level's own taps, deaths, frames and
// turn ends reach the current player's rules.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/achievements/achievement_play_rules.h"
#include "quobble/achievements/achievement_water_rules.h"
#include "quobble/achievements/player_achievements.h"
#include "silent_sound.h"

namespace {

using namespace level_testing;

// count same-coloured monsters of a kind in a row, 80 pixels apart, linked
// after a frame.
void AddRow(LevelFile& file, int count, bool starred, float y = 200)
{
    for (int i = 0; i < count; ++i) {
        // Spacing of 80 starts at x = 60, so six monsters stand at 60, 140, 220, 300, 380 and 460.
        // All share colour 1, so a starred row and a plain row differ only in kind.
        const float x = 60 + 80.0f * static_cast<float>(i);
        file.shapes.push_back(starred ? Starred(x, y, 1) : Monster(x, y, 1));
    }
}

class PlayerAchievementsTest : public LevelFixture {
protected:
    // Started with the player's achievements and the water line at water,
    // linked after a frame.
    Level& Play(LevelFile file, const std::vector<std::pair<std::string, std::string>>& extra = {},
                float water = -50)
    {
        // A test may play several levels in turn, so the previous one is released before its file
        // is overwritten and the next is loaded.
        level_.reset();
        for (const auto& property : StillField())
            file.properties.push_back(property);
        for (const auto& property : extra)
            file.properties.push_back(property);
        Write("data/levels/test.xml", file.Xml());
        // An unlock during play shows its popup.
        Write("data/achievements/achievement.scene", "<Scene><Node Name=\"Label\"/></Scene>");
        CurrentLevelProfile = &CurrentPlayer().GetLevels().GetLevelProfile(1);
        LevelServices services = partners_.Services();
        // Each level gets a fresh PlayerAchievements, but the rules themselves sit in the current
        // player's collection, so what they have achieved outlasts the level.
        services.achievements = std::make_shared<PlayerAchievements>();
        level_ = Level::Load(services);
        *level_->GetParameters().water_level = water;
        // The water line is set between Load and Start, so the start and the first frame already
        // see it. Heights grow upwards: the default of -50 lies beneath every monster placed here.
        level_->Start(field());
        Frame();
        return *level_;
    }

    template <class T>
    static T& Rule()
    {
        // Hands out the collection's own rule, not a copy, so a test that changes it changes what
        // the level's events reach. The rule must exist, as the pointer is not checked.
        return *AchievementCollection::Get<T>();
    }

    SilentSound sound_;
};

TEST_F(PlayerAchievementsTest, CollectedChainsReachMonsterMafiaAndCaviar)
{
    // Pairs of cases sit on either side of a limit: three starred against two in a longer chain of
    // five, six underwater against five, and the same six by day to show that the background
    // counts too.
    struct Row {
        const char* what;
        int starred;
        int plain;
        bool underwater;
        bool mafia;
        bool caviar;
    };
    const Row rows[] = {
        {"three starred", 3, 0, false, true, false},
        {"two starred", 2, 3, false, false, false},
        {"six underwater", 0, 6, true, false, true},
        {"five underwater", 0, 5, true, false, false},
        {"six by day", 0, 6, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Without this the first case would leave its unlock behind and "two starred" would find
        // the mafia already achieved.
        for (int i = 0; i < AchievementCollection::Of(CurrentPlayer()).GetCount(); ++i)
            AchievementCollection::Of(CurrentPlayer()).GetAt(i)->SetAchieved(false);
        LevelFile file;
        AddRow(file, row.plain, false);
        AddRow(file, row.starred, true, 280);
        Level& level = Play(file, {{"starCountGoal", "20"},
                                   {"backgroundType", row.underwater ? "BackgroundUnderwater" : "BackgroundDay"}});
        // The chain is every shape on the field, handed over directly, so the count does not
        // depend on how the two rows link.
        const std::vector<Shape*> chain(level.GetShapes().begin(), level.GetShapes().end());
        level.CollectChain(chain, nullptr);
        EXPECT_EQ(Rule<AchievementMonsterMafia>().IsAchieved(), row.mafia);
        EXPECT_EQ(Rule<AchievementCaviar>().IsAchieved(), row.caviar);
    }
}

TEST_F(PlayerAchievementsTest, AnAchievementOutOfTheLevelHearsNothing)
{
    LevelFile file;
    AddRow(file, 3, true);
    Level& level = Play(file, {{"starCountGoal", "20"}});
    // Three starred monsters earn this rule in the table above, so here only the inactive flag can
    // hold it back.
    Rule<AchievementMonsterMafia>().SetActive(false);
    const std::vector<Shape*> chain(level.GetShapes().begin(), level.GetShapes().end());
    level.CollectChain(chain, nullptr);
    EXPECT_FALSE(Rule<AchievementMonsterMafia>().IsAchieved());
}

TEST_F(PlayerAchievementsTest, DeathsBelowTheWaterReachTheSinkingRules)
{
    LevelFile file;
    file.shapes.push_back(Starred(100, 150, 0));
    file.shapes.push_back({"Rock", "data/monsters/m/Rock/0/rock", 300, 150});
    file.shapes.push_back(Starred(500, 350, 1));
    file.shapes.push_back(Starred(700, 150, 2));
    file.shapes.push_back(Starred(780, 150, 2));
    Level& level = Play(file, {{"starCountGoal", "20"}}, 300);
    // The shapes are addressed by their order in the file, 0 to 4, so a missing one must stop the
    // test here.
    ASSERT_EQ(level.GetShapes().size(), 5u);
    // Above the water, then collected below it: neither is lost there.
    ShapeAt(2)->Kill();
    level.CollectChain({ShapeAt(3), ShapeAt(4)}, nullptr);
    EXPECT_FALSE(Rule<AchievementOverboard>().IsAchieved());
    // The starred monster at 150 is under the water line at 300. Working from the higher indexes
    // down keeps 0 and 1 pointing at the same shapes.
    ShapeAt(0)->Kill();
    EXPECT_TRUE(Rule<AchievementOverboard>().IsAchieved());
    EXPECT_FALSE(Rule<AchievementRustyAnchor>().IsAchieved());
    ShapeAt(1)->Kill();
    EXPECT_TRUE(Rule<AchievementRustyAnchor>().IsAchieved());
}

TEST_F(PlayerAchievementsTest, AFishSightingLastsOneFrame)
{
    LevelFile file;
    file.shapes.push_back(Starred(100, 150, 0));
    file.shapes.push_back(Starred(180, 150, 0));
    Level& level = Play(file, {{"starCountGoal", "20"}});
    Shape& seen = *ShapeAt(0);
    level.GetAchievements().OnFishNear(seen);
    Frame();
    // The event is sent by hand instead of collecting the chain, so both monsters remain for the
    // second half.
    level.GetAchievements().OnStarredCollected(seen);
    EXPECT_FALSE(Rule<AchievementHungryFish>().IsAchieved()) << "a frame later";
    // The sighting is repeated with no frame before the collection, which is the only difference
    // that matters from the failed try.
    level.GetAchievements().OnFishNear(seen);
    level.CollectChain(level.GetShapes().front()->GetChain(), nullptr);
    EXPECT_TRUE(Rule<AchievementHungryFish>().IsAchieved()) << "in the same frame";
}

} // namespace
