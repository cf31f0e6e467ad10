/*
 * Builds small level files as strings, loads them, and compares the parsed records and parameters
 * with numbers worked out by hand. The string helpers nest as the format does: properties go into
 * items, items into layers, layers into a level, which also carries properties of its own. The
 * fixture sets up the field size before a load, because the conversion from editor pixels to world
 * units rests on it. With the usual frame a point converts as x = (X - 100) / 2 and y = 640 - (Y -
 * 50) / 2. Bad input is checked by the function, the message and the file name that the loader
 * reports.
 */
#include "quobble/play/level_loader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_files.h"
#include "plain_text.h"
#include "quobble/kit/sizes.h"

namespace {

// Each load writes to this one path, so a new level replaces the one before it. The fault tests
// also expect the path in the report.
const char level_name[] = "data/levels/test.xml";

// The value goes in unescaped. Tests use that to nest markup, such as a string child element, so a
// value with a bare ampersand or angle bracket breaks the XML.
std::string property(const std::string& name, const std::string& value)
{
    return "<Property Name=\"" + name + "\">" + value + "</Property>";
}

// Empty input still writes the element. The loader tells the two apart: with an empty element a
// cannon lacks its weight, with no element the fault is that CustomProperties is missing.
std::string properties(const std::string& inside)
{
    return "<CustomProperties>" + inside + "</CustomProperties>";
}

// An editor item: its position, size and asset, then whatever else it holds.
std::string item(const std::string& name, const std::string& x, const std::string& y, const std::string& extra = "",
                 const std::string& width = "200", const std::string& height = "100")
{
    // The asset name is built from the item's name, so a test can tell from either which item a
    // record came from. The default 200 x 100 pixels become 100 x 50 world units in the usual
    // frame.
    return "<Item Name=\"" + name + "\"><Position><X>" + x + "</X><Y>" + y + "</Y></Position><Width>" + width +
           "</Width><Height>" + height + "</Height><asset_name>data/" + name + "</asset_name>" + extra + "</Item>";
}

// The name decides how the loader treats the items, and its case matters: "Shapes" is read and
// "shapes" is passed over.
std::string layer(const std::string& name, const std::string& items)
{
    return "<Layer Name=\"" + name + "\"><Items>" + items + "</Items></Layer>";
}

// The frame of the editor: 1920 x 1280 pixels from (100, 50), over a
// 960-pixel-wide field: 2 pixels a world unit.
const std::string boundaries = layer("Boundaries", item("BoundariesRectangle", "100", "50", "", "1920", "1280"));

// CustomProperties is written even when there are no level properties, because the loader refuses
// a level without that element.
std::string level(const std::string& layers, const std::string& level_properties = property("maxShapeCount", "30"))
{
    return "<Level><Layers>" + layers + "</Layers>" + properties(level_properties) + "</Level>";
}

// Gives each test a known field of 960 x 640 world units and a way to load a level from a string.
class LevelFiles : public GameFiles {
protected:
    LevelFiles()
    {
        // Sizes is shared by the whole process. It is reset here and again in the destructor, so
        // that no test works with a field size left by another.
        Sizes::Reset();
        // This width is what the frame is measured against: 1920 editor pixels over 960 give the
        // scale of 2. Changing it changes nearly every expected position below.
        Write("data/default.camera", R"(<Camera><CameraParallel Width="960" Height="640"/></Camera>)");
    }
    ~LevelFiles() override { Sizes::Reset(); }

    // Parsing happens in the loader's constructor, so the returned object is complete and a bad
    // level throws from here.
    LevelLoader Load(const std::string& content) const
    {
        Write(level_name, content);
        return LevelLoader(norv::FilesystemString(level_name, true));
    }
};

// A sits on the frame's top left corner, B on its bottom right and C in its centre. Together they
// check the offset, the scale and the flipped y axis: C gives (1060 - 100) / 2 = 480 and 640 -
// (690 - 50) / 2 = 320.
TEST_F(LevelFiles, EditorPixelsBecomeWorldUnitsWithYUp)
{
    const LevelLoader loader = Load(level(boundaries + layer("Shapes", item("A", "100", "50") + item("B", "2020", "1330") +
                                                                       item("C", "1060", "690")) +
                                          layer("LandDecorations", item("D", "100", "50"))));
    EXPECT_EQ(loader.GetScale(), 2);
    // The frame stays in editor pixels with y down, exactly as the file has it. Only the field
    // rectangle below is in world units, where 1280 pixels of height become 640.
    const norv::math::Rect<float> frame = loader.GetFrame();
    EXPECT_EQ(frame.x, 100);
    EXPECT_EQ(frame.y, 50);
    EXPECT_EQ(frame.width, 1920);
    EXPECT_EQ(frame.height, 1280);
    const norv::math::Rect<float> field = loader.GetParameters().field_rectangle;
    EXPECT_EQ(field.x, 0);
    EXPECT_EQ(field.y, 0);
    EXPECT_EQ(field.width, 960);
    EXPECT_EQ(field.height, 640);

    const std::vector<LevelLoader::ShapeRecord>& shapes = loader.GetShapes();
    // A fatal check, because the loop below indexes the expected table by the number of shapes.
    ASSERT_EQ(shapes.size(), 3u);
    struct Expected {
        float x;
        float y;
        const char* name;
    };
    // The top left corner of the frame has y = 640 and the bottom right corner has y = 0, since
    // world y grows upwards from the bottom of the field.
    const Expected expected[] = {{0, 640, "A"}, {960, 0, "B"}, {480, 320, "C"}};
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shapes[i].x, expected[i].x);
        EXPECT_EQ(shapes[i].y, expected[i].y);
        EXPECT_EQ(text(shapes[i].name.get_name()), expected[i].name);
        EXPECT_EQ(text(shapes[i].asset_name), std::string("data/") + expected[i].name);
    }
    // Decorations go through the same conversion as shapes: the frame's top left corner again
    // becomes (0, 640).
    ASSERT_EQ(loader.GetDecorations().size(), 1u);
    EXPECT_EQ(loader.GetDecorations()[0].x, 0);
    EXPECT_EQ(loader.GetDecorations()[0].y, 640);
}

TEST_F(LevelFiles, RectanglesAreLeftBottomWidthHeight)
{
    // The cannon's 200 x 100 rectangle at (100, 50) becomes (0, 590, 100, 50).
    const LevelLoader loader = Load(level(
        boundaries + layer("Cannons", item("DefaultDestination", "300", "250", "", "400", "20") +
                                          item("Cannon1", "100", "50", properties(property("weight", "2"))))));
    // DefaultDestination shares the layer with the cannon but yields no record of its own; it only
    // supplies a rectangle to cannons.
    ASSERT_EQ(loader.GetCannons().size(), 1u);
    const LevelLoader::CannonRecord& cannon = loader.GetCannons()[0];
    EXPECT_EQ(text(cannon.name.get_name()), "Cannon1");
    EXPECT_EQ(cannon.weight, 2);
    EXPECT_EQ(cannon.rectangle.x, 0);
    // An item's position is its top left corner, while a rectangle starts at the bottom left. So y
    // is the converted top, 640, less the converted height, 50.
    EXPECT_EQ(cannon.rectangle.y, 590);
    EXPECT_EQ(cannon.rectangle.width, 100);
    EXPECT_EQ(cannon.rectangle.height, 50);
    // The destination is converted like the cannon: x = (300 - 100) / 2 = 100, the top is 640 -
    // (250 - 50) / 2 = 540, and less the height of 10 that leaves y = 530.
    EXPECT_EQ(cannon.destination.x, 100);
    EXPECT_EQ(cannon.destination.y, 530);
    EXPECT_EQ(cannon.destination.width, 200);
    EXPECT_EQ(cannon.destination.height, 10);
}

// Each candidate destination has its own width, so the width alone shows which one was taken:
// Target gives 20, the first default 10 and the second default 30.
TEST_F(LevelFiles, CannonsTakeTheirOwnDestinationOrTheFirstDefault)
{
    const std::string weight = property("weight", "1.5");
    // LeftCannonTop stands before both its target and the defaults, so a destination has to be
    // found wherever it lies in the layer. An unknown name and an empty one both fall back to the
    // first default.
    const LevelLoader loader = Load(level(
        boundaries +
        layer("Cannons",
              item("LeftCannonTop", "100", "50", properties(weight + property("destination", "Target"))) +
                  item("DefaultDestination", "100", "50", "", "20", "20") +
                  item("Target", "300", "50", "", "40", "40") +
                  item("DefaultDestination", "500", "50", "", "60", "60") +
                  item("cannon", "100", "50", properties(weight)) +
                  item("Cannon", "100", "50", properties(weight + property("destination", "Nowhere"))) +
                  item("XCannon", "100", "50", properties(weight + property("destination", ""))))));
    const std::vector<LevelLoader::CannonRecord>& cannons = loader.GetCannons();
    // "cannon" in lower case is no cannon; "Cannon" anywhere in a name is.
    ASSERT_EQ(cannons.size(), 3u);
    EXPECT_EQ(text(cannons[0].name.get_name()), "LeftCannonTop");
    // Target's 40 pixels over the scale of 2. The cannon's own destination wins over the default.
    EXPECT_EQ(cannons[0].destination.width, 20);
    EXPECT_EQ(cannons[0].weight, 1.5f);
    EXPECT_EQ(text(cannons[1].name.get_name()), "Cannon");
    // "Nowhere" matches no item, so the first default's 20 pixels are used. A value of 30 would
    // mean that the later default had replaced it.
    EXPECT_EQ(cannons[1].destination.width, 10);
    EXPECT_EQ(text(cannons[2].name.get_name()), "XCannon");
    EXPECT_EQ(cannons[2].destination.width, 10);
}

// The Shapes layer comes before Boundaries in this file, yet its item needs the frame for its
// conversion. It passes only if the loader reads Boundaries ahead of the other layers, whatever
// their order.
TEST_F(LevelFiles, BoundariesAreReadFirstAndTheLastGravityPointWins)
{
    const std::string gravity = properties(property("gravity", "5"));
    const LevelLoader loader =
        Load(level(layer("Shapes", item("A", "100", "50")) +
                   layer("Boundaries", item("GravityPoint", "0", "0", properties(property("gravity", "1"))) +
                                           item("BoundariesRectangle", "100", "50", "", "1920", "1280") +
                                           item("GravityPoint", "1060", "690", gravity)) +
                   layer("shapes", item("Ignored", "0", "0")) + layer("Other", item("Ignored", "0", "0"))));
    // Only the item in "Shapes" counts: the lower-case layer and the unknown one are skipped
    // without a fault.
    ASSERT_EQ(loader.GetShapes().size(), 1u);
    EXPECT_EQ(loader.GetShapes()[0].y, 640);
    // The point is the item's position itself, (1060, 690) converted to (480, 320), and not the
    // middle of its 200 x 100 box. The strength is taken as written, without scaling.
    EXPECT_EQ(loader.GetParameters().gravity_point.x, 480);
    EXPECT_EQ(loader.GetParameters().gravity_point.y, 320);
    EXPECT_EQ(loader.GetParameters().gravity_point_strength, 5);
}

// Both decoration layers feed one list in file order, here with the Boundaries layer between them.
// Items in the Water layer add nothing to that list, and only a WaterRectangle sets the water
// level.
TEST_F(LevelFiles, DecorationsKeepFileOrderScaleAndNegatedRotation)
{
    const LevelLoader loader = Load(level(
        layer("SkyDecorations", item("Sun", "100", "50", "<Rotation>30</Rotation><Scale><X>2</X><Y>0.5</Y></Scale>")) +
        boundaries + layer("LandDecorations", item("Tree", "2020", "1330")) +
        layer("Water", item("Wave", "0", "0") + item("WaterRectangle", "100", "1050") +
                           item("WaterRectangle", "100", "50"))));
    const std::vector<LevelLoader::DecorationRecord>& decorations = loader.GetDecorations();
    ASSERT_EQ(decorations.size(), 2u);
    EXPECT_EQ(text(decorations[0].asset_name), "data/Sun");
    // The item's own scale is a plain factor and is not divided by the editor scale of 2.
    EXPECT_EQ(decorations[0].scale_x, 2);
    EXPECT_EQ(decorations[0].scale_y, 0.5f);
    // The sign changes because the y axis is flipped: a turn of 30 one way in the editor is -30 in
    // the world.
    EXPECT_EQ(decorations[0].rotation, -30);
    EXPECT_EQ(text(decorations[1].asset_name), "data/Tree");
    // Tree has neither a Scale nor a Rotation element, so these are the defaults for an item that
    // leaves them out.
    EXPECT_EQ(decorations[1].scale_x, 1);
    EXPECT_EQ(decorations[1].scale_y, 1);
    EXPECT_EQ(decorations[1].rotation, 0);
    // The top of the first water rectangle.
    EXPECT_EQ(*loader.GetParameters().water_level, 140);
}

TEST_F(LevelFiles, LevelPropertiesAndTheirDefaults)
{
    // One level's properties and the checks on the result. The check is a plain function pointer,
    // so its lambda can't capture anything.
    struct Case {
        const char* name;
        std::string properties;
        void (*check)(const LevelParameters&);
    };
    const Case cases[] = {
        {"none", "",
         [](const LevelParameters& p) {
             EXPECT_EQ(p.maximum_shape_count, 0);
             EXPECT_EQ(p.level_energy, 100);
             EXPECT_EQ(p.gravity, 10);
             // With the property missing the interval is -1, which differs from the 0 that a
             // present but blank property gives further down.
             EXPECT_EQ(p.fish_interval, -1);
             EXPECT_EQ(p.star_goal, 0);
             EXPECT_EQ(p.bonus_colour_probability, 0);
             EXPECT_EQ(p.background, LevelParameters::DayBackground);
             EXPECT_EQ(p.born_threshold, 5);
             EXPECT_EQ(p.mana_maximum, 100);
             EXPECT_EQ(p.minimum_chain_length, 2);
             // With no WaterRectangle the level lies 50 units below the bottom of the field.
             EXPECT_EQ(*p.water_level, -50);
             EXPECT_FALSE(p.three_colours);
         }},
        {"every one",
         property("maxShapeCount", "40") + property("linearDumping", "3") + property("initialDropCount", "4") +
             property("parallelStarCount", "5") + property("starCountGoal", "6") + property("levelEnergy", "70") +
             property("gravity", "9") + property("probabilitySoapBubblePowerup", "25") +
             property("probabilityRock", "10") + property("threeColors", "1") +
             property("waterLevelRaise", "100") + property("waterUpTime", "1.5") +
             property("waterDownTime", "2.5") + property("waterUpTransitionTime", "0.5") +
             property("disableLightning", "2") + property("disableAchievements", "-1") +
             property("probabilityRockGrowSpeed", "0.5") + property("probabilityBonusColorGrowSpeed", "1.5") +
             property("probabilityFishSpawn", "8") + property("probabilityBonusColorPowerup", "30"),
         [](const LevelParameters& p) {
             EXPECT_EQ(p.maximum_shape_count, 40);
             EXPECT_EQ(p.linear_damping, 3);
             EXPECT_EQ(p.initial_drop_count, 4);
             EXPECT_EQ(p.parallel_star_count, 5);
             EXPECT_EQ(p.star_goal, 6);
             EXPECT_EQ(p.level_energy, 70);
             EXPECT_EQ(p.gravity, 9);
             // Probabilities are written as percentages and kept as fractions: 25 becomes 0.25.
             EXPECT_EQ(p.soap_bubble_probability, 0.25f);
             EXPECT_EQ(p.rock_probability, 0.1f);
             EXPECT_TRUE(p.three_colours);
             // The rise is a length in editor pixels, so it is divided by the scale: 100 / 2 = 50.
             EXPECT_EQ(p.water_rise, 50);
             EXPECT_EQ(p.water_up_time, 1.5f);
             EXPECT_EQ(p.water_down_time, 2.5f);
             EXPECT_EQ(p.water_up_transition_time, 0.5f);
             // Flags are true for values other than 1 as well: 2 here and -1 for the next one.
             EXPECT_TRUE(p.lightning_disabled);
             EXPECT_TRUE(p.achievements_disabled);
             // Unlike the probabilities, the growth speeds are stored as written; Grow divides
             // them by 100 when it applies them.
             EXPECT_EQ(p.rock_growth, 0.5f);
             EXPECT_EQ(p.bonus_colour_growth, 1.5f);
             EXPECT_EQ(p.fish_interval, 8);
             // The power-up property is used here because probabilityBonusColor is absent. When
             // both are present the latter wins, even with a value of 0, as the next case shows.
             EXPECT_EQ(p.bonus_colour_probability, 0.3f);
         }},
        {"the bonus colour wins over the power-up",
         property("probabilityBonusColor", "0") + property("probabilityBonusColorPowerup", "30"),
         [](const LevelParameters& p) { EXPECT_EQ(p.bonus_colour_probability, 0); }},
        {"present but empty reads 0",
         property("levelEnergy", "") + property("gravity", "<string/>") + property("probabilityFishSpawn", " "),
         [](const LevelParameters& p) {
             // A blank value counts as 0 and does not bring back the default, which would be 100
             // here, 10 for gravity and -1 for the fish interval.
             EXPECT_EQ(p.level_energy, 0);
             EXPECT_EQ(p.gravity, 0);
             EXPECT_EQ(p.fish_interval, 0);
         }},
        {"a string child or the property's own text",
         property("maxShapeCount", "<string>12</string>") + property("starCountGoal", " 7 ") +
             property("levelEnergy", "\n  <string>55</string>\n"),
         [](const LevelParameters& p) {
             // The number may stand in a string child or directly in the property, and white space
             // around either is ignored.
             EXPECT_EQ(p.maximum_shape_count, 12);
             EXPECT_EQ(p.star_goal, 7);
             EXPECT_EQ(p.level_energy, 55);
         }},
        {"integers truncate toward zero",
         property("maxShapeCount", "12.9") + property("gravity", "9.7") + property("probabilityRock", "-5.5"),
         [](const LevelParameters& p) {
             EXPECT_EQ(p.maximum_shape_count, 12);
             EXPECT_EQ(p.gravity, 9);
             // The percentage is cut to a whole number before the division: -5.5 becomes -5 and
             // then -0.05. Rounding down would give -0.06.
             EXPECT_EQ(p.rock_probability, -0.05f);
         }},
        {"exactly 1000", property("maxShapeCount", "1000") + property("starCountGoal", "1000"),
         [](const LevelParameters& p) {
             // The largest value accepted for both counts; the fault table below has 1001 refused.
             EXPECT_EQ(p.maximum_shape_count, 1000);
             EXPECT_EQ(p.star_goal, 1000);
         }},
        {"night", property("backgroundType", "BackgroundNight"),
         [](const LevelParameters& p) {
             EXPECT_EQ(p.background, LevelParameters::NightBackground);
             // The threshold follows from the background: 100 at night, 5 for the day and
             // underwater ones. The name is matched with its case, so "backgroundnight" below
             // reads as day.
             EXPECT_EQ(p.born_threshold, 100);
         }},
        {"underwater", property("backgroundType", "<string>BackgroundUnderwater</string>"),
         [](const LevelParameters& p) {
             EXPECT_EQ(p.background, LevelParameters::UnderwaterBackground);
             EXPECT_EQ(p.born_threshold, 5);
         }},
        {"another background", property("backgroundType", "backgroundnight"),
         [](const LevelParameters& p) { EXPECT_EQ(p.background, LevelParameters::DayBackground); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(Load(level(boundaries, c.properties)).GetParameters());
    }
}

// Growth is in percentage points a step: 0.1 + 5 / 100 = 0.15, then 0.2, where it stays. The rock
// probability starts at 0.5 with no growth and still drops to 0.2 on the first step, so the cap
// applies even when nothing is added.
TEST_F(LevelFiles, GrowthIsCappedAfterEveryStep)
{
    LevelParameters parameters;
    parameters.rock_probability = 0.5f;
    parameters.rock_growth = 0;
    parameters.bonus_colour_probability = 0.1f;
    parameters.bonus_colour_growth = 5;
    const float expected[][2] = {{0.15f, 0.2f}, {0.2f, 0.2f}, {0.2f, 0.2f}};
    for (const auto& step : expected) {
        parameters.Grow();
        EXPECT_FLOAT_EQ(parameters.bonus_colour_probability, step[0]);
        EXPECT_FLOAT_EQ(parameters.rock_probability, step[1]);
    }
}

// Copying the parameters copies the handle to the water level and not the number, so a change
// through one object is seen through the other.
TEST_F(LevelFiles, CopiesShareTheWaterLevel)
{
    LevelParameters parameters;
    const LevelParameters copy = parameters;
    *parameters.water_level = 12;
    EXPECT_EQ(*copy.water_level, 12);
}

// Each entry gives a broken level, the function expected in the report and the message. Malformed
// numbers and missing nodes are reported by ValueReader, while missing parts and values out of
// range are reported by LevelLoader.
TEST_F(LevelFiles, EveryFaultNamesTheFile)
{
    const std::string weight = properties(property("weight", "1"));
    // Lets the weight cases get past the destination lookup; the cases that test for a missing
    // destination leave it out.
    const std::string destination = item("DefaultDestination", "0", "0");
    const auto cannons = [&](const std::string& items) { return level(boundaries + layer("Cannons", items)); };
    // The width over 960 is about 1e-43, still above zero as a float, so the frame is accepted.
    // Dividing 1000 pixels by it gives about 1e46, past a float's largest value of about 3.4e38.
    // The 1e-44 width in the table is too small even for that: its scale rounds to 0 and the
    // boundaries are invalid.
    const std::string tiny_frame = layer("Boundaries", item("BoundariesRectangle", "0", "0", "", "1e-40", "640"));
    struct Case {
        std::string content;
        const char* where;
        std::string what;
    };
    // A weight has to be above zero, and a missing, blank, zero or negative one gives the same
    // message. Numbers are refused for trailing text, for nan and inf, and for not fitting their
    // type: 1e39 for a float, and 2147483648, one past the largest 32-bit int.
    const Case cases[] = {
        {"<Level>" + properties("") + "</Level>", "LevelLoader::LevelLoader", "Layers not found"},
        {level(layer("Shapes", item("A", "0", "0"))), "LevelLoader::LevelLoader", "BoundariesRectangle not found"},
        {level(layer("Boundaries", item("GravityPoint", "0", "0", properties(property("gravity", "1"))))),
         "LevelLoader::LevelLoader", "BoundariesRectangle not found"},
        {level(layer("Boundaries", item("BoundariesRectangle", "0", "0", "", "0", "640"))), "LevelLoader::LevelLoader",
         "Invalid boundaries"},
        {level(layer("Boundaries", item("BoundariesRectangle", "0", "0", "", "960", "-1"))),
         "LevelLoader::LevelLoader", "Invalid boundaries"},
        {level(layer("Boundaries", item("BoundariesRectangle", "0", "0", "", "1e-44", "640"))),
         "LevelLoader::LevelLoader", "Invalid boundaries"},
        {level(boundaries, property("starCountGoal", "1001")), "LevelLoader::LevelLoader",
         "Value out of range: starCountGoal"},
        {level(boundaries, property("maxShapeCount", "5000")), "LevelLoader::LevelLoader",
         "Value out of range: maxShapeCount"},
        {cannons(destination + item("Cannon2", "0", "0", properties(""))), "LevelLoader::ReadCannons",
         "Weight is not defined for cannon Cannon2"},
        {cannons(destination + item("Cannon2", "0", "0", properties(property("weight", "")))),
         "LevelLoader::ReadCannons", "Weight is not defined for cannon Cannon2"},
        {cannons(destination + item("Cannon2", "0", "0", properties(property("weight", "0")))),
         "LevelLoader::ReadCannons", "Weight is not defined for cannon Cannon2"},
        {cannons(destination + item("Cannon2", "0", "0", properties(property("weight", "-1")))),
         "LevelLoader::ReadCannons", "Weight is not defined for cannon Cannon2"},
        {cannons(item("Cannon3", "0", "0", weight)), "LevelLoader::ReadCannons",
         "Destination not found for cannon Cannon3"},
        {cannons(item("Cannon3", "0", "0", properties(property("weight", "1") + property("destination", "X")))),
         "LevelLoader::ReadCannons", "Destination not found for cannon Cannon3"},
        {cannons(destination + item("Cannon", "0", "0")), "ValueReader::ReadCustomProperty",
         "Unable to find CustomProperties"},
        {"<Level><Layers>" + boundaries + "</Layers></Level>", "ValueReader::ReadCustomProperty",
         "Unable to find CustomProperties"},
        {level(boundaries + layer("Shapes", "<Item Name=\"A\"><asset_name>a</asset_name></Item>")),
         "ValueReader::CheckNodeForNull", "Unable to find node Position"},
        {level(boundaries + layer("Shapes", "<Item Name=\"A\"><Position><X>1</X></Position></Item>")),
         "ValueReader::CheckNodeForNull", "Unable to find node Y"},
        {level(boundaries + layer("Shapes", "<Item Name=\"A\"><Position><X>1</X><Y>1</Y></Position></Item>")),
         "ValueReader::CheckNodeForNull", "Unable to find node asset_name"},
        {cannons("<Item Name=\"DefaultDestination\"><Position><X>1</X><Y>1</Y></Position><Height>1</Height></Item>"),
         "ValueReader::CheckNodeForNull", "Unable to find node Width"},
        {level(boundaries + layer("Shapes", item("A", "1e39", "0"))), "ValueReader::ReadFloat", "Invalid number: X"},
        {level(boundaries + layer("Shapes", item("A", "0", "12abc"))), "ValueReader::ReadFloat", "Invalid number: Y"},
        {level(layer("Boundaries", item("BoundariesRectangle", "0", "0", "", "nan", "640"))), "ValueReader::ReadFloat",
         "Invalid number: Width"},
        {level(boundaries + layer("SkyDecorations", item("A", "0", "0", "<Rotation>inf</Rotation>"))),
         "ValueReader::ReadFloat", "Invalid number: Rotation"},
        {cannons(destination + item("Cannon2", "0", "0", properties(property("weight", "abc")))),
         "ValueReader::ReadFloatProperty", "Invalid number: weight"},
        {level(boundaries, property("levelEnergy", "lots")), "ValueReader::ReadIntProperty",
         "Invalid number: levelEnergy"},
        {level(boundaries, property("maxShapeCount", "2147483648")), "ValueReader::ReadIntProperty",
         "Invalid number: maxShapeCount"},
        {level(boundaries, property("waterUpTime", "1e39")), "ValueReader::ReadFloatProperty",
         "Invalid number: waterUpTime"},
        {"<Level><Layers>", "LevelLoader::LevelLoader", "error parsing resource"},
        // A tiny frame converts ordinary pixels past a float's range.
        {level(tiny_frame + layer("Shapes", item("A", "1000", "0"))), "LevelLoader::LevelLoader",
         "Value out of range: Position"},
        {level(tiny_frame + layer("Water", item("WaterRectangle", "0", "0", "", "1e30", "640"))),
         "LevelLoader::LevelLoader", "Value out of range: Width"},
        {level(tiny_frame, property("waterLevelRaise", "1")), "LevelLoader::LevelLoader",
         "Value out of range: waterLevelRaise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(level_name, c.content);
        // The loader is built inside the lambda because its constructor is what throws. The file
        // must already be written by then.
        ExpectBadResource([] { LevelLoader loader(norv::FilesystemString(level_name, true)); }, c.where, c.what,
                          level_name);
    }
}

// This path is not written by the test, so the report has to name the path that was asked for.
TEST_F(LevelFiles, AMissingFileIsNamed)
{
    ExpectBadResource([] { LevelLoader loader(norv::FilesystemString("data/levels/none.xml", true)); },
                      "LevelLoader::LevelLoader", "Resource not found", "data/levels/none.xml");
}

} // namespace
