/*
 * Loads levels that differ in their background and compares what an underwater one does
 * differently: its class, the speed of its shots and the award for a long chain. Background builds
 * the common level file, to which the tests add cannons or monsters before starting it. The
 * partners' log is cleared just before the action of interest, so the lines compared come from
 * that action alone.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "quobble/play/underwater_level.h"

namespace {

using namespace level_testing;

class UnderwaterTest : public LevelFixture {};

LevelFile Background(const char* background)
{
    LevelFile file;
    file.properties = StillField();
    // Goes behind the still field's properties, so slot 0 stays one of theirs; the shot test
    // overwrites that slot.
    file.properties.emplace_back("backgroundType", background);
    return file;
}

TEST_F(UnderwaterTest, OnlyAnUnderwaterBackgroundMakesAnUnderwaterLevel)
{
    struct Case {
        const char* background;
        bool underwater;
    };
    for (const Case& c : {Case{"BackgroundDay", false}, Case{"BackgroundNight", false},
                          Case{"BackgroundUnderwater", true}}) {
        SCOPED_TRACE(c.background);
        Level& level = Load(Background(c.background));
        EXPECT_EQ(dynamic_cast<UnderwaterLevel*>(&level) != nullptr, c.underwater);
    }
}

// The cannon shoots at 800 pixels a second; under water a quarter of that,
// which is what the shape joins the list with.
TEST_F(UnderwaterTest, ShotsLeaveAtAQuarterOfTheSpeed)
{
    struct Case {
        const char* background;
        const char* line;
        float velocity;
    };
    // Velocities are in world units: 800 / 30 is about 26.67, and a quarter of it, 200 / 30, about
    // 6.67.
    for (const Case& c : {Case{"BackgroundDay", "shape Cannon1 800 at 200 300", 800.0f / 30},
                          Case{"BackgroundUnderwater", "shape Cannon1 200 at 200 300", 200.0f / 30}}) {
        SCOPED_TRACE(c.background);
        LevelFile file = Background(c.background);
        file.properties[0] = {"maxShapeCount", "1"};
        file.cannons = {{"Cannon1", 1, 200, 300, 800, 300}};
        Level& level = Start(file);
        log().clear();
        Frame();
        EXPECT_EQ(partners_.Lines("shape"), Log{c.line});
        ASSERT_EQ(level.GetShapes().size(), 1u);
        EXPECT_NEAR(level.GetShapes().front()->GetLinearVelocity().x, c.velocity, 1e-3);
        EXPECT_NEAR(level.GetShapes().front()->GetLinearVelocity().y, 0, 1e-3);
        // Drops the level before the next case loads its own.
        level_.reset();
    }
}

// Caviar: a chain of six or more collected under water, before the chain's
// own achievements hear of it.
TEST_F(UnderwaterTest, ALongChainUnderWaterEarnsCaviar)
{
    struct Case {
        const char* background;
        int members;
        bool caviar;
    };
    for (const Case& c : {Case{"BackgroundUnderwater", 5, false}, Case{"BackgroundUnderwater", 6, true},
                          Case{"BackgroundUnderwater", 7, true}, Case{"BackgroundDay", 6, false}}) {
        SCOPED_TRACE(std::string(c.background) + " " + std::to_string(c.members));
        LevelFile file = Background(c.background);
        for (int i = 0; i < c.members; ++i)
            file.shapes.push_back(Monster(60 + 80.0f * i, 200));
        Level& level = Start(file);
        Frame();
        log().clear();
        level.Tap(60, 200);
        Log expected{"achievements chain " + std::to_string(c.members)};
        if (c.caviar)
            expected.insert(expected.begin(), "achievements caviar");
        // The filter lets both the chain and the caviar lines through, so their order is checked
        // too.
        EXPECT_EQ(partners_.Lines("achievements c"), expected);
        // Each member scores 50, so six give 300 with or without caviar.
        EXPECT_EQ(level.GetScore(), c.members * 50);
        level_.reset();
    }
}

} // namespace
