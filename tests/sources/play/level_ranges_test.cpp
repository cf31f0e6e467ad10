// The numbers of a level file that move bodies: hostile ones are refused
// with the file named, and the extremes that are accepted keep every body's
// position finite through ten seconds of play.

#include <cmath>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "game_files.h"
#include "level_fixture.h"

namespace {

using namespace level_testing;

// Every case is written here, and each refusal must name this path.
const char level_file[] = "data/levels/test.xml";

// A "GravityPoint" item at a field point (y up) pulling with strength.
std::string GravityPoint(float x, float y, const std::string& strength)
{
    // Items are placed from the top with y down, so the field's y is turned over: in a field 640
    // high, y = 600 is written as 40.
    const float top = Sizes::Instance().GetGameFieldHeight() - y;
    return "<Item Name=\"GravityPoint\"><Position><X>" + text(x) + "</X><Y>" + text(top) +
           "</Y></Position><Width>0</Width><Height>0</Height><asset_name>point</asset_name>"
           "<CustomProperties><Property Name=\"gravity\">" +
           strength + "</Property></CustomProperties></Item>";
}

// A level and the extra items to splice into it; an empty string leaves the level as LevelFile
// writes it.
struct Case {
    const char* name;
    LevelFile file;
    // Put into the "Boundaries" layer after the frame.
    std::string boundary_items;
};

class LevelRangesTest : public LevelFixture {
protected:
    // Finds where the Boundaries layer ends and Shapes begins, and inserts the items there:
    // replacing zero characters only adds. If LevelFile stops writing the two layers in that
    // order, find returns npos and replace throws std::out_of_range.
    void Write(const Case& c) const
    {
        std::string xml = c.file.Xml();
        const std::string frame_end = "</Items></Layer><Layer Name=\"Shapes\">";
        xml.replace(xml.find(frame_end), 0, c.boundary_items);
        LevelFixture::Write(level_file, xml);
    }
    Level& LoadWritten()
    {
        // The old level goes before the new one is loaded. If the load throws, level_ stays empty,
        // which the refusal test relies on when it expects no current level.
        level_.reset();
        CurrentLevelProfile = &CurrentPlayer().GetLevels().GetLevelProfile(1);
        level_ = Level::Load(partners_.Services());
        return *level_;
    }
};

// A monster in the middle and two far out, one on each side.
std::vector<Item> NearAndFar()
{
    // A coordinate of 999000 is accepted while 2e6 is refused in the table below, so the outer two
    // are far outside the field but still within the allowed range.
    return {Monster(480, 320), Monster(999000, 999000, 1), Monster(-999000, -999000, 2)};
}

LevelFile WithProperties(std::vector<Item> shapes, std::vector<std::pair<std::string, std::string>> properties)
{
    LevelFile file;
    file.shapes = std::move(shapes);
    file.properties = std::move(properties);
    return file;
}

// Lays the shapes out in rows of 40, 100 apart, so none share a position: number 41 lands at (100,
// 100). A thousand of them fill 25 rows, up to y = 2400.
std::vector<Item> Many(int count)
{
    std::vector<Item> shapes;
    for (int i = 0; i < count; ++i)
        shapes.push_back(Monster(static_cast<float>(100 * (i % 40)), static_cast<float>(100 * (i / 40)), i % 4));
    return shapes;
}

// Looks at the shapes' pixel positions and then at every body in the physics world, which also
// covers bodies that belong to no shape. A NaN or an infinity in a position or a velocity fails
// it.
bool AllFinite(Level& level)
{
    for (const Shape* shape : level.GetShapes()) {
        if (!std::isfinite(shape->GetPixelPosition().x) || !std::isfinite(shape->GetPixelPosition().y))
            return false;
    }
    for (b2Body* body = level.GetWorld().GetB2World().GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (!body->GetPosition().IsValid() || !body->GetLinearVelocity().IsValid())
            return false;
    }
    return true;
}

TEST_F(LevelRangesTest, HostileNumbersAreRefusedWithTheFileNamed)
{
    const LevelFile plain = WithProperties({Monster(480, 320)}, StillField());
    LevelFile far_cannon = plain;
    far_cannon.cannons = {{"Cannon", 1, 2e6f, 300, 480, 300}};
    struct Hostile {
        Case c;
        const char* what;
    };
    const Hostile cases[] = {
        {{"crushing point", plain, GravityPoint(480, 320, "3e38")}, "Value out of range: gravity of GravityPoint"},
        {{"exploding point", plain, GravityPoint(480, 320, "-3e38")}, "Value out of range: gravity of GravityPoint"},
        {{"strong point", plain, GravityPoint(480, 320, "1000.5")}, "Value out of range: gravity of GravityPoint"},
        {{"far point", plain, GravityPoint(2e6f, 320, "5")}, "Value out of range: Position"},
        {{"heavy", WithProperties({Monster(480, 320)}, {{"gravity", "2000000000"}}), ""}, "Value out of range: gravity"},
        {{"light", WithProperties({Monster(480, 320)}, {{"gravity", "-1001"}}), ""}, "Value out of range: gravity"},
        {{"negative damping", WithProperties({Monster(480, 320)}, {{"linearDumping", "-1"}}), ""},
         "Value out of range: linearDumping"},
        {{"huge damping", WithProperties({Monster(480, 320)}, {{"linearDumping", "1001"}}), ""},
         "Value out of range: linearDumping"},
        {{"far shape", WithProperties({Monster(2e6f, 320)}, StillField()), ""}, "Value out of range: Position"},
        {{"deep shape", WithProperties({Monster(480, -2e6f)}, StillField()), ""}, "Value out of range: Position"},
        {{"far cannon", far_cannon, ""}, "Value out of range: Position"},
        {{"too many shapes", WithProperties(Many(1001), StillField()), ""}, "Too many shapes"},
    };
    for (const Hostile& hostile : cases) {
        SCOPED_TRACE(hostile.c.name);
        Write(hostile.c);
        // The fault must come from the loader itself, so the numbers are refused before they can
        // reach a body.
        ExpectBadResource([this] { LoadWritten(); }, "LevelLoader::LevelLoader", hostile.what, level_file);
        EXPECT_EQ(Level::Current(), nullptr);
    }
}

// Plays the largest accepted strengths, gravities, damping and shape count, with bodies both near
// and far, since a value that loads may still overflow once the simulation multiplies it.
TEST_F(LevelRangesTest, AcceptedExtremesKeepEveryBodyFiniteForTenSeconds)
{
    LevelFile shooting = WithProperties({Monster(480, 320)}, {{"maxShapeCount", "30"}, {"gravity", "1000"}});
    shooting.cannons = {{"CannonFar", 1, 999000, 999000, -999000, -999000},
                        {"CannonNear", 1, 480, 600, 999000, 320}};
    const Case cases[] = {
        {"strongest point", WithProperties(NearAndFar(), StillField()), GravityPoint(480, 320, "1000")},
        {"strongest push", WithProperties(NearAndFar(), StillField()), GravityPoint(480, 320, "-1000")},
        {"far strongest point", WithProperties(NearAndFar(), StillField()), GravityPoint(-999000, 999000, "1000")},
        {"heaviest", WithProperties(NearAndFar(), {{"gravity", "1000"}, {"linearDumping", "1000"}}), ""},
        {"lightest", WithProperties(NearAndFar(), {{"gravity", "-1000"}, {"linearDumping", "0"}}), ""},
        {"far cannons", shooting, ""},
        {"most shapes", WithProperties(Many(1000), StillField()), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c);
        Level& level = LoadWritten();
        // A lost level's end sequence takes its scene's label along.
        level.Start(NewField());
        // Far shapes die outside the field within the ten seconds: every
        // frame is looked at.
        for (int frame = 0; frame < 600; ++frame) {
            Frame();
            // A fatal check, so the test stops at the first bad frame and names it; later frames
            // would only repeat the fault.
            ASSERT_TRUE(AllFinite(level)) << "frame " << frame;
        }
        // Ends this case's level before the next is written. The reference taken above dangles
        // from here on.
        level_.reset();
    }
}

} // namespace
