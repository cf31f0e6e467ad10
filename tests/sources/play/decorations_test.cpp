/*
 * Checks how a background kind, a water level and a list of decoration records turn into sprites
 * under the play field. A test builds a DecorationList, hands it to a Decorations, attaches that
 * to the field and compares the placed sprites with expected pictures, depths, colours and
 * positions. The placed list starts with the background, goes on with the clouds and ends with the
 * records. Cloud values are random, so tests seed the generator, attach, seed it again and repeat
 * the same draws. The last two fixtures work at double scale and inside a level.
 */
#include "quobble/play/decorations.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "plain_text.h"
#include "platform/random.h"
#include "playfield_fixture.h"
#include "quobble/kit/sizes.h"

namespace {

using norv::lib3d::node::Sprite;
using playfield_testing::PlayfieldFixture;
using playfield_testing::ScaledPlayfieldFixture;

DecorationRecord Record(const char* asset, float x = 100, float y = 200)
{
    return {x, y, 1, 1, 0, asset};
}

// The default water level lies below zero, so no water is placed unless a test asks for it.
DecorationList List(int background, std::vector<DecorationRecord> records = {}, float water = -50)
{
    DecorationList list;
    list.background = background;
    *list.water_level = water;
    list.records = std::move(records);
    return list;
}

// The cast is unchecked, so the entry must hold a Sprite. The reference is borrowed and ends with
// the sprite itself.
const Sprite& SpriteOf(const Decorations::Placed& placed)
{
    return *static_cast<const Sprite*>(placed.sprite.get());
}

class DecorationsTest : public PlayfieldFixture {
protected:
    // The assignment destroys the decorations of an earlier call, and their sprites with them,
    // before the new ones are attached, so a test can call this in a loop. The returned reference
    // lasts until the next call or reset.
    Decorations& Attach(DecorationList list)
    {
        decorations_ = std::make_unique<Decorations>(std::move(list));
        decorations_->Attach(field());
        return *decorations_;
    }
    // The records' sprites: past the background and the clouds.
    std::vector<const Decorations::Placed*> Records() const
    {
        std::vector<const Decorations::Placed*> records;
        const auto& placed = decorations_->GetPlaced();
        // With four clouds the records start at index 5, without clouds at index 1. A list that
        // ends there gives an empty result.
        for (std::size_t i = 1 + decorations_->GetCloudCount(); i < placed.size(); ++i)
            records.push_back(placed[i].get());
        return records;
    }

    std::unique_ptr<Decorations> decorations_;
};

// An asset name is cut at slashes, backslashes and hyphens and must give exactly three parts. The
// last part picks the picture and its trailing digits the number: TreeSymbol12 becomes tree12, and
// TreeSymbol without digits becomes tree0. Sun and Moon take no number. An unknown symbol such as
// Bush3 places nothing.
TEST_F(DecorationsTest, AssetNamesOfThreePartsPlaceTheirSymbolsPicture)
{
    struct Case {
        const char* asset;
        const char* image;  // null: nothing is placed
        float depth;
    };
    const Case cases[] = {
        {"decorations/land/TreeSymbol12", "data/decorations/tree12", 29.8f},
        {"TreeSymbol12", nullptr, 0},
        {"deco/land/IslandSymbol2", "data/decorations/island2", 29.8f},
        {"deco/sky/SkyIslandSymbol1", "data/decorations/sky_island1", 39.99f},
        {"deco\\sky-Sun", "data/decorations/sun", 49.5f},
        {"deco/sky/Moon", "data/decorations/moon", 49.5f},
        {"deco/land/TreeSymbol", "data/decorations/tree0", 29.8f},
        // A leading separator makes an empty first part: four parts.
        {"/deco/land/TreeSymbol1", nullptr, 0},
        {"a/deco/land/TreeSymbol1", nullptr, 0},
        {"deco/land/Bush3", nullptr, 0},
        // Too long a number counts as none.
        {"deco/land/TreeSymbol99999999999", "data/decorations/tree0", 29.8f},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.asset);
        // Each case attaches a fresh list of one record, so its depth is the first step of its
        // row: 30 - 0.2 = 29.8 for land, 40 - 0.01 = 39.99 for sky islands. The night background
        // keeps clouds out of the placed list.
        Attach(List(LevelParameters::NightBackground, {Record(one.asset, 120, 250)}));
        const auto records = Records();
        if (one.image == nullptr) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(text(records[0]->image), one.image);
        const Sprite& sprite = SpriteOf(*records[0]);
        EXPECT_FLOAT_EQ(sprite.get_position().x, 120);
        EXPECT_FLOAT_EQ(sprite.get_position().y, 250);
        EXPECT_FLOAT_EQ(sprite.get_position().z, one.depth);
        EXPECT_TRUE(sprite.get_filter_texture());
        EXPECT_EQ(sprite.get_parent(), field());
    }
}

// Land and sky records count their depth steps apart, each in list order. The Sun sits at a fixed
// 49.5 and uses up no step: the sky island after it gets 40 - 0.01 - 0.01 = 39.98, just as if the
// Sun were absent.
TEST_F(DecorationsTest, LandRecordsStepBackFromThirtyAndSkyRecordsFromForty)
{
    Attach(List(LevelParameters::NightBackground,
                {Record("d/l/TreeSymbol1"), Record("d/s/SkyIslandSymbol1"), Record("d/l/IslandSymbol1"),
                 Record("d/s/Sun"), Record("d/s/SkyIslandSymbol2"), Record("d/l/TreeSymbol2")}));
    std::vector<float> depths;
    for (const Decorations::Placed* placed : Records())
        depths.push_back(SpriteOf(*placed).get_position().z);
    const std::vector<float> expected = {30 - 0.2f, 40 - 0.01f, 30 - 0.2f - 0.2f, 49.5f, 40 - 0.01f - 0.01f,
                                         30 - 0.2f - 0.2f - 0.2f};
    ASSERT_EQ(depths.size(), expected.size());
    for (std::size_t i = 0; i < depths.size(); ++i)
        EXPECT_FLOAT_EQ(depths[i], expected[i]) << i;
}

// The rotation goes to the z axis alone and the z scale stays 1. The four day clouds are stepped
// over by Records().
TEST_F(DecorationsTest, ARecordKeepsItsRotationAndScale)
{
    Attach(List(LevelParameters::DayBackground, {{10, 20, 1.5f, 0.5f, -0.25f, "d/l/TreeSymbol1"}}));
    const Sprite& sprite = SpriteOf(*Records().at(0));
    EXPECT_EQ(sprite.get_rotation(), (norv::math::Vector3<float>{0, 0, -0.25f}));
    EXPECT_EQ(sprite.get_scale(), (norv::math::Vector3<float>{1.5f, 0.5f, 1}));
}

// The tint covers the Sun too, although it shares its depth with the Moon; of these records the
// Moon alone keeps plain white.
TEST_F(DecorationsTest, ANightLevelTintsEverythingButTheMoonAndHasNoClouds)
{
    Attach(List(LevelParameters::NightBackground,
                {Record("d/l/TreeSymbol1"), Record("d/l/IslandSymbol1"), Record("d/s/Moon"), Record("d/s/Sun")}));
    const norv::math::Vector3<float> night{0.2f, 0.2f, 0.4f};
    const norv::math::Vector3<float> plain{1, 1, 1};
    EXPECT_EQ(decorations_->GetTint(), night);
    EXPECT_EQ(decorations_->GetCloudCount(), 0u);
    EXPECT_EQ(text(decorations_->GetPlaced().front()->image), "data/decorations/main_bg_night");
    const auto records = Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(SpriteOf(*records[0]).get_color(), night);
    EXPECT_EQ(SpriteOf(*records[1]).get_color(), night);
    EXPECT_EQ(SpriteOf(*records[2]).get_color(), plain);
    EXPECT_EQ(SpriteOf(*records[3]).get_color(), night);
}

// A cloud takes a single draw r, from 0 to 1, and derives height, x, depth and speed from it. With
// r = 0.5 the cloud gets x 480, depth 48, speed 37.5 and height 330, or 425 over water.
TEST_F(DecorationsTest, ADayLevelDrawsFourCloudsFromTheGenerator)
{
    for (const float water : {-50.0f, 100.0f}) {
        SCOPED_TRACE(water);
        norv::platform::srand15(7);
        Attach(List(LevelParameters::DayBackground, {}, water));
        ASSERT_EQ(decorations_->GetCloudCount(), 4u);
        // Starts the sequence over, so the draws below repeat those made during Attach. This holds
        // only while Attach takes one draw per cloud, in order, and no other draw before them.
        norv::platform::srand15(7);
        for (std::size_t i = 0; i < 4; ++i) {
            const float r = static_cast<float>(norv::platform::rand15()) / 32767;
            const Sprite& cloud = *decorations_->GetCloud(i);
            EXPECT_EQ(text(decorations_->GetPlaced()[i + 1]->image), "data/decorations/cloud" + std::to_string(i + 1));
            const float height = water > 0 ? 300 + 250 * r : 110 + 440 * r;
            EXPECT_FLOAT_EQ(cloud.get_position().y, std::trunc(height));
            EXPECT_FLOAT_EQ(cloud.get_position().x, 960 * r);
            EXPECT_FLOAT_EQ(cloud.get_position().z, 47 + 2 * r);
            EXPECT_GE(cloud.get_position().z, 47);
            EXPECT_LE(cloud.get_position().z, 49);
            EXPECT_FLOAT_EQ(decorations_->GetCloudSpeed(i), 25 + 25 * r);
            EXPECT_FALSE(cloud.get_filter_texture());
            EXPECT_EQ(cloud.get_color(), (norv::math::Vector3<float>{1, 1, 1}));
        }
        EXPECT_EQ(decorations_->GetWater() != nullptr, water > 0);
    }
}

// The wrap is decided by the position before the step: at exactly -120 the cloud, 120 wide, still
// drifts on; at -120.5 it is first put to 120 + 1136 = 1256 and then moves by the step. The half
// unit of overshoot is dropped.
TEST_F(DecorationsTest, CloudsDriftLeftAndWrapPastTheScreen)
{
    Attach(List(LevelParameters::DayBackground));
    Realise();
    Sprite& cloud = *decorations_->GetCloud(0);
    const float speed = decorations_->GetCloudSpeed(0);
    ASSERT_EQ(cloud.get_width(), 120);
    cloud.set_position({500, 300, 48});
    decorations_->Update(0.5f);
    EXPECT_FLOAT_EQ(cloud.get_position().x, 500 - 0.5f * speed);
    // Headless the field has no offset: a cloud wraps once wholly left of 0.
    cloud.set_position({-120, 300, 48});
    decorations_->Update(0.5f);
    EXPECT_FLOAT_EQ(cloud.get_position().x, -120 - 0.5f * speed);
    cloud.set_position({-120.5f, 300, 48});
    decorations_->Update(0.5f);
    EXPECT_FLOAT_EQ(cloud.get_position().x, 120 + 1136 - 0.5f * speed);
    EXPECT_FLOAT_EQ(cloud.get_position().y, 300);
}

// The water level must be strictly above zero to give water. On the underwater background the
// backdrop takes its place whatever the level, even at 100.
TEST_F(DecorationsTest, WaterComesOnlyAboveZeroAndTheUnderwaterBackdropOnlyUnderwater)
{
    struct Case {
        int background;
        float water;
        bool has_water;
        bool has_backdrop;
        const char* image;
    };
    const Case cases[] = {
        {LevelParameters::DayBackground, -50, false, false, "data/decorations/main_bg"},
        {LevelParameters::DayBackground, 0, false, false, "data/decorations/main_bg"},
        {LevelParameters::NightBackground, 0.5f, true, false, "data/decorations/main_bg_night"},
        {LevelParameters::UnderwaterBackground, -50, false, true, "data/decorations/main_bg_underwater"},
        {LevelParameters::UnderwaterBackground, 100, false, true, "data/decorations/main_bg_underwater"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.image + std::to_string(one.water));
        decorations_.reset();
        Attach(List(one.background, {}, one.water));
        EXPECT_EQ(decorations_->GetWater() != nullptr, one.has_water);
        EXPECT_EQ(decorations_->GetUnderwater() != nullptr, one.has_backdrop);
        // Water and backdrop are found under the same name, so this line only shows that one of
        // them is there; the two getters above tell which.
        EXPECT_EQ(field()->find_node(norv::Atom("WaterNode"), false) != nullptr, one.has_water || one.has_backdrop);
        if (one.has_backdrop) {
            EXPECT_NE(decorations_->GetUnderwater()->find_node(norv::Atom("Backdrop"), true), nullptr);
        }
        EXPECT_EQ(text(decorations_->GetPlaced().front()->image), one.image);
        EXPECT_EQ(decorations_->GetCloudCount(), one.background == LevelParameters::DayBackground ? 4u : 0u);
    }
}

TEST_F(DecorationsTest, GoingDeletesWhatItPlacedAndSparesWhatTheSceneDeletedFirst)
{
    const std::size_t before = field()->get_children().size();
    Attach(List(LevelParameters::DayBackground, {Record("d/l/TreeSymbol1")}, 100));
    // The water, the background, four clouds, the tree.
    EXPECT_EQ(field()->get_children().size(), before + 7);
    decorations_.reset();
    EXPECT_EQ(field()->get_children().size(), before);

    Attach(List(LevelParameters::UnderwaterBackground, {Record("d/l/TreeSymbol1")}));
    // The scene deletes the sprites first, so the reset after it must not delete them again.
    // Nothing is compared here: the test passes by getting through the reset without a crash.
    root().delete_children();
    decorations_.reset();
}

// The file measures y downwards from the top of the 640 high boundaries, the field upwards: the
// tree at 560 lands at 640 - 560 = 80, and water whose top is at 500 gets level 640 - 500 = 140.
// The land record comes before the sky record, as in the file.
TEST_F(DecorationsTest, LoadFromLevelKeepsTheFilesScenery)
{
    Write("data/levels/scenery.xml", R"(<Level><Layers>
<Layer Name="Boundaries"><Items><Item Name="BoundariesRectangle"><Position><X>0</X><Y>0</Y></Position>
<Width>960</Width><Height>640</Height><asset_name>f</asset_name></Item></Items></Layer>
<Layer Name="Water"><Items><Item Name="WaterRectangle"><Position><X>0</X><Y>500</Y></Position>
<Width>960</Width><Height>140</Height><asset_name>w</asset_name></Item></Items></Layer>
<Layer Name="LandDecorations"><Items><Item Name="Tree"><Position><X>80</X><Y>560</Y></Position>
<Width>1</Width><Height>1</Height><asset_name>deco/land/TreeSymbol2</asset_name></Item></Items></Layer>
<Layer Name="SkyDecorations"><Items><Item Name="Moon"><Position><X>820</X><Y>90</Y></Position>
<Width>1</Width><Height>1</Height><asset_name>deco/sky/Moon</asset_name></Item></Items></Layer>
</Layers><CustomProperties><Property Name="backgroundType">BackgroundNight</Property></CustomProperties></Level>)");
    decorations_ = Decorations::LoadFromLevel(norv::FilesystemString("data/levels/scenery.xml", true));
    decorations_->Attach(field());
    ASSERT_NE(decorations_->GetWater(), nullptr);
    EXPECT_FLOAT_EQ(decorations_->GetWater()->GetLevel(), 140);
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(text(records[0]->image), "data/decorations/tree2");
    EXPECT_EQ(SpriteOf(*records[0]).get_position(), (norv::math::Vector3<float>{80, 80, 29.8f}));
    EXPECT_EQ(text(records[1]->image), "data/decorations/moon");
    EXPECT_EQ(SpriteOf(*records[1]).get_color(), (norv::math::Vector3<float>{1, 1, 1}));
    EXPECT_EQ(text(decorations_->GetPlaced().front()->image), "data/decorations/main_bg_night");
}

class ScaledDecorationsTest : public ScaledPlayfieldFixture {};

// At scale 2 the centre is x 960, twice 480, and y 640, twice 320, plus half the vertical offset.
// The background keeps scale 1, so it is moved but not stretched.
TEST_F(ScaledDecorationsTest, TheBackgroundSitsAtTheScaledCentreAndCloudsMoveByTheScale)
{
    norv::platform::srand15(3);
    Decorations decorations(List(LevelParameters::DayBackground));
    decorations.Attach(field());
    const Sprite& background = SpriteOf(*decorations.GetPlaced().front());
    const Sizes& sizes = Sizes::Instance();
    EXPECT_EQ(background.get_position(),
              (norv::math::Vector3<float>{960, sizes.GetVerticalOffset() * 0.5f + 640, 50}));
    EXPECT_EQ(background.get_scale(), (norv::math::Vector3<float>{1, 1, 1}));
    norv::platform::srand15(3);
    const float r = static_cast<float>(norv::platform::rand15()) / 32767;
    EXPECT_FLOAT_EQ(decorations.GetCloudSpeed(0), 2 * (25 + 25 * r));
    EXPECT_FLOAT_EQ(decorations.GetCloud(0)->get_position().x, 1920 * r);
    // The cut comes after the scaling: an unscaled height of 330.7 gives 661.4 and then 661, not
    // twice 330.
    EXPECT_FLOAT_EQ(decorations.GetCloud(0)->get_position().y, std::trunc(2 * (110 + 440 * r)));
}

// The level's start attaches them and tells its watcher of each sprite.
class LevelDecorationsTest : public level_testing::LevelFixture {};

// Nothing here calls Attach or Update: starting the level must place the clouds, and a frame must
// pass its time on to them.
TEST_F(LevelDecorationsTest, TheLevelAttachesThemAtStartAndMovesThemEveryFrame)
{
    level_testing::LevelFile file;
    file.properties = level_testing::StillField();
    Level& level = Start(file);
    Decorations& decorations = level.GetDecorations();
    ASSERT_EQ(decorations.GetCloudCount(), 4u);
    EXPECT_EQ(decorations.GetCloud(0)->get_parent(), field());
    const float x = decorations.GetCloud(0)->get_position().x;
    Frame(0.25f);
    EXPECT_FLOAT_EQ(decorations.GetCloud(0)->get_position().x, x - 0.25f * decorations.GetCloudSpeed(0));
}

} // namespace
