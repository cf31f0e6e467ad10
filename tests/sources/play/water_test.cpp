/*
 * Moves the water of a level and checks its surface, its scene and its effect on shapes. The water
 * and the test share one float: updates change it over time, and the scene is placed from it at
 * half a pixel above the whole number. Most tests build the water alone under the field and
 * advance it in frames of 1/64 s, while the last one runs it through a loaded level, where the
 * shapes' field test reads the same value.
 */
#include "quobble/play/water.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "playfield_fixture.h"

namespace {

using playfield_testing::PlayfieldFixture;

constexpr float Tick = 1.0f / 64;

class WaterTest : public PlayfieldFixture {
protected:
    Water& Make(float level)
    {
        // Both sides hold the same counted float, so a test can read the level from it or write to
        // it directly.
        level_ = RefPointer<float>(new float(level));
        // A second call builds the new water before the assignment destroys the old one, so for a
        // moment both scenes hang under the field.
        water_ = std::make_unique<Water>(level_, field());
        return *water_;
    }
    // Whole frames of 1/64 s, exact in floats.
    void Run(float seconds)
    {
        // Rounds to the nearest frame, so a quotient slightly below a whole number does not lose
        // one: 0.984375 s gives 63 frames.
        const int frames = static_cast<int>(std::lround(seconds / Tick));
        for (int i = 0; i < frames; ++i)
            water_->Update(Tick);
    }
    float SceneY() const { return water_->GetScene()->get_position().y; }

    // Declared before the water, so it is destroyed after it.
    RefPointer<float> level_;
    std::unique_ptr<Water> water_;
};

TEST_F(WaterTest, TheSceneLoadsUnderTheRootAtTheLevel)
{
    Water& water = Make(100.7f);
    ASSERT_NE(water.GetScene(), nullptr);
    EXPECT_EQ(water.GetScene()->get_parent(), field());
    EXPECT_EQ(water.GetScene()->get_name(), norv::Atom("WaterNode"));
    EXPECT_EQ(water.GetScene()->get_position(), (norv::math::Vector3<float>{0, 100.5f, 0}));
    ASSERT_EQ(water.GetWaves().size(), 3u);
    EXPECT_EQ(water.GetWaves()[2]->get_name(), norv::Atom("Water3"));
    EXPECT_NE(water.GetBubbles(), nullptr);
}

TEST_F(WaterTest, ACycleIsLowThenRisesThenHighThenFallsAndStartsAgainAfterTwelveSeconds)
{
    Water& water = Make(100);
    // The level stays low for 3 s, rises by 50 in 2 s, stays high for 5 s and falls in 2 s, which
    // makes the 12 s of the cycle. At 4 s it is half way up, at 125.
    water.SetParameters(50, 5, 3, 0);
    struct Step {
        float until;  // seconds since the start
        float level;
    };
    const Step steps[] = {
        {1, 100},      {3, 100},    {4, 125},   {5, 150}, {7.5f, 150}, {10, 150},  {11, 125},
        {11.984375f, 100 + 50 * (1 - 1.984375f / 2)},
        // The frame that wraps the timer keeps the level it had.
        {12, 100 + 50 * (1 - 1.984375f / 2)},
        {12.015625f, 100}, {15, 100}, {16, 125},  {17, 150},
    };
    float now = 0;
    for (const Step& step : steps) {
        // Runs just the time since the previous row, so the rows must be in ascending order.
        Run(step.until - now);
        now = step.until;
        EXPECT_NEAR(*level_, step.level, 1e-3) << "at " << now;
        EXPECT_NEAR(SceneY(), std::trunc(step.level) + 0.5f, 0.4f + 1e-3) << "at " << now;
    }
}

TEST_F(WaterTest, ARiseOfOneOrLessNeverMoves)
{
    // 1 is the largest rise that still counts as none; zero and negative ones must not lower the
    // water either.
    for (const float rise : {1.0f, 0.5f, 0.0f, -20.0f}) {
        SCOPED_TRACE(rise);
        Water& water = Make(100.2f);
        water.SetParameters(rise, 5, 3, 0);
        Run(6);
        EXPECT_FLOAT_EQ(*level_, 100.2f);
        // The same rises with a nonzero last argument, which selects the steady rise instead of
        // the cycle.
        water.SetParameters(rise, 0, 0, 4);
        Run(6);
        EXPECT_FLOAT_EQ(*level_, 100.2f);
        EXPECT_FLOAT_EQ(SceneY(), 100.5f);
    }
}

TEST_F(WaterTest, ASteadyRiseStopsAtTwoHundredThirty)
{
    Water& water = Make(100);
    // The steady rise starts at once, without a low phase, at 25 a second here. After 6 s it would
    // reach 250 but is held at 230; it runs on past 200, so the rise of 100 is not its limit.
    water.SetParameters(100, 5, 3, 4);
    const float expected[][2] = {{2, 150}, {4, 200}, {5, 225}, {6, 230}, {20, 230}};
    float now = 0;
    for (const auto& [until, level] : expected) {
        Run(until - now);
        now = until;
        EXPECT_NEAR(*level_, level, 1e-3) << "at " << now;
    }
    EXPECT_FLOAT_EQ(SceneY(), 230.5f);
}

TEST_F(WaterTest, TheBubblesHideNearTheBottomAndFollowTheWaterAboveIt)
{
    Water& water = Make(20);
    struct Case {
        float level;
        bool shown;
        float bubbles_y;
    };
    // Bubbles show from level 25 on. Their height stays at -72 while the water is low and follows
    // it further up, to -100 at level 100.
    const Case cases[] = {{20, false, 0}, {24.9f, false, 0}, {25, true, -72}, {60, true, -72}, {100, true, -100},
                          // Water that sinks again hides them again.
                          {10, false, 0}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.level);
        *level_ = one.level;
        // Applies the level that was just written without letting any time pass.
        water.Place();
        EXPECT_EQ(water.GetBubbles()->is_visible(), one.shown);
        if (one.shown) {
            EXPECT_EQ(water.GetBubbles()->get_position(), (norv::math::Vector3<float>{0, one.bubbles_y, 1.5f}));
        }
        EXPECT_FLOAT_EQ(SceneY(), std::trunc(one.level) + 0.5f);
    }
}

TEST_F(WaterTest, WavesScrollLeftAtTheirOwnSpeedsAndStepBackByATile)
{
    Water& water = Make(100);
    // The tile width is computed from the picture's width, which is known once the scene is
    // realised.
    Realise();
    const auto& waves = water.GetWaves();
    for (std::size_t i = 0; i < waves.size(); ++i)
        waves[i]->set_position({-10, 0, 2});
    water.Update(0.5f);
    // The strips move at 30, 52 and 74 pixels a second, so half a second takes them from -10 to
    // -25, -36 and -47.
    for (std::size_t i = 0; i < waves.size(); ++i)
        EXPECT_FLOAT_EQ(waves[i]->get_position().x, -10 - (30 + 22 * static_cast<float>(i)) * 0.5f) << i;
    // A tile is 1280 / 20 = 64 wide.
    waves[0]->set_position({-63.9f, 0, 2});
    water.Update(Tick);
    // The step to -64.36875 goes past one tile, so 64 is added and the strip stands at -0.36875,
    // where the pattern looks the same.
    EXPECT_FLOAT_EQ(waves[0]->get_position().x, -63.9f - 30 * Tick + 64);
}

TEST_F(WaterTest, AStripWithoutTilingOrWidthScrollsOnWithoutWrapping)
{
    // Must be written before Make, which loads the scene. It has a strip with zero tiles, one
    // without a width and a plain node, and no bubbles.
    Write("data/decorations/water.scene", R"(<Scene>
<Sprite Name="Water1" Src="data/decorations/water1" Tile="0 1" Width="1280" Height="32"/>
<Sprite Name="Water2" Src="data/decorations/water2" Tile="20 1"/>
<Node Name="Water4"/>
</Scene>)");
    Water& water = Make(100);
    ASSERT_EQ(water.GetWaves().size(), 3u);
    EXPECT_EQ(water.GetBubbles(), nullptr);
    // Not realised: the second strip's picture has no size yet.
    for (norv::lib3d::node::Node* wave : water.GetWaves())
        wave->set_position({-5000, 0, 0});
    water.Update(1);
    for (std::size_t i = 0; i < 3; ++i) {
        const float x = water.GetWaves()[i]->get_position().x;
        // Dividing by zero tiles, or wrapping by a tile of no width, could give an infinite or
        // undefined position; such strips keep moving left instead.
        EXPECT_TRUE(std::isfinite(x)) << i;
        EXPECT_FLOAT_EQ(x, -5000 - (30 + 22 * static_cast<float>(i))) << i;
    }
}

TEST_F(WaterTest, GoingDeletesTheSceneUnlessTheSceneWentFirst)
{
    const std::size_t before = field()->get_children().size();
    Make(100);
    EXPECT_EQ(field()->get_children().size(), before + 1);
    water_.reset();
    EXPECT_EQ(field()->get_children().size(), before);
    Make(100);
    // Sets a cycle going, so that the update after the scene is deleted still has a level to work
    // on.
    water_->SetParameters(50, 1, 1, 0);
    delete water_->GetScene();
    water_->Update(Tick);
    // The scene is already gone, so the water must not delete it a second time.
    water_.reset();
}

// Through a level: the start hands the water its parameters, the frame
// moves it, and the shapes' field test sees the shared level.
class LevelWaterTest : public level_testing::LevelFixture {};

TEST_F(LevelWaterTest, TheLevelsWaterCyclesAndDrownsAMonsterItReaches)
{
    level_testing::LevelFile file;
    file.shapes = {level_testing::Monster(300, 150), level_testing::Monster(600, 400, 1)};
    file.properties = level_testing::StillField();
    file.properties.push_back({"waterLevelRaise", "100"});
    file.properties.push_back({"waterUpTime", "5"});
    file.properties.push_back({"waterDownTime", "1"});
    std::string xml = file.Xml();
    const std::string water = R"(<Layer Name="Water"><Items><Item Name="WaterRectangle"><Position><X>0</X>)"
                              R"(<Y>540</Y></Position><Width>960</Width><Height>100</Height>)"
                              R"(<asset_name>w</asset_name></Item></Items></Layer>)";
    // The rectangle's top is at 540 in a field 640 high, measured downwards, so the water starts
    // at level 100.
    xml.insert(xml.find("</Layers>"), water);
    Write("data/levels/test.xml", xml);
    CurrentLevelProfile = &CurrentPlayer().GetLevels().GetLevelProfile(1, LevelProfile::Standard);
    level_ = Level::Load(partners_.Services());
    level_->Start(field());
    ASSERT_NE(level_->GetDecorations().GetWater(), nullptr);
    EXPECT_FLOAT_EQ(level_->GetWaterLevel(), 100);
    // Low for a second, then half way up after another.
    Frame(Tick, 128);
    // One second into the two-second rise of 100. The lower monster stands at 150, exactly on the
    // surface, and is not under water yet.
    EXPECT_FLOAT_EQ(level_->GetWaterLevel(), 150);
    EXPECT_EQ(level_->GetShapes().size(), 2u);
    Frame(Tick, 64);
    EXPECT_FLOAT_EQ(level_->GetWaterLevel(), 200);
    // Past its first three seconds, 1.2 s under the water drown the monster.
    Frame(Tick, 96);
    // Now 4.5 s in: youth ended at 3 s and the 1.2 s limit ran out at about 4.2 s, while the water
    // stays high until 8 s.
    EXPECT_FLOAT_EQ(level_->GetWaterLevel(), 200);
    EXPECT_EQ(level_->GetShapes().size(), 1u);
    // The survivor is the monster of colour 1 at height 400, far above the water.
    EXPECT_EQ(level_->GetShapes().front()->GetColourIndex(), 1);
    EXPECT_EQ(partners_.Lines("die"), (level_testing::Log{"die outside"}));
}

} // namespace
