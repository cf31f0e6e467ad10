/*
 * Checks the sizes the game works out from data/default.camera and the optional data/sizes.xml.
 * The first Instance call after a Reset reads both files, and later calls return the same object.
 * A test therefore writes its files first, and must call Reset before changed files count. The
 * fixture resets before and after each test, so no sizes carry over. Bad files make the
 * construction throw, and the last test checks the message and the file it names.
 */
#include "quobble/kit/sizes.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "game_files.h"

namespace {

std::string camera(const char* attributes)
{
    return std::string("<Camera><CameraParallel ") + attributes + "/></Camera>";
}

class SizesFiles : public GameFiles {
protected:
    SizesFiles() { Sizes::Reset(); }
    ~SizesFiles() override { Sizes::Reset(); }
};

// The tables fill this by position, so the order of the fields must match their initialisers.
struct Expected {
    float scale;
    float vertical_offset;
    float field_offset_x;
    float screen_width;
    float screen_height;
    float field_width;
    float field_height;
    float background;
};

void expect_sizes(const Expected& expected)
{
    // The values are compared exactly, so an expected value that is not a whole number has to be
    // rounded to float just as the code rounds it.
    const Sizes& sizes = Sizes::Instance();
    EXPECT_EQ(sizes.GetScale(), expected.scale);
    EXPECT_EQ(sizes.GetVerticalOffset(), expected.vertical_offset);
    EXPECT_EQ(sizes.GetFieldOffsetXSetting(), expected.field_offset_x);
    EXPECT_EQ(sizes.GetGameScreenWidth(), expected.screen_width);
    EXPECT_EQ(sizes.GetGameScreenHeight(), expected.screen_height);
    EXPECT_EQ(sizes.GetGameFieldWidth(), expected.field_width);
    EXPECT_EQ(sizes.GetGameFieldHeight(), expected.field_height);
    EXPECT_EQ(sizes.GetBackgroundCoefficient(), expected.background);
}

TEST_F(SizesFiles, TheCameraAloneSizesScreenAndField)
{
    struct Case {
        const char* attributes;
        Expected expected;
    };
    // The scale is width / 960 and the vertical offset is height - width / 1.5: 960x720 gives 1
    // and 720 - 640 = 80, while 1136x640 gives about 1.183 and about -117.3. Without a sizes file
    // the field is as large as the screen, its offset is 0 and the background coefficient is 1.
    const Case cases[] = {
        {R"(Width="960" Height="720")", {1, 80, 0, 960, 720, 960, 720, 1}},
        {R"(Width="960" Height="640")", {1, 0, 0, 960, 640, 960, 640, 1}},
        {R"(Width="1920" Height="1280")", {2, 0, 0, 1920, 1280, 1920, 1280, 1}},
        {R"(Width="1136" Height="640")",
         {static_cast<float>(1136.0 / 960), static_cast<float>(640 - 1136.0 / 1.5), 0, 1136, 640, 1136, 640, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Write("data/default.camera", camera(c.attributes));
        Sizes::Reset();
        expect_sizes(c.expected);
    }
}

TEST_F(SizesFiles, TheSizesFileOverridesTheCamera)
{
    Write("data/default.camera", camera(R"(Width="1136" Height="640")"));
    const char screen_and_field[] = R"(<GameScreen Width="1136" Height="640"/>
        <GameField Width="960" Height="720" OffsetX="88"/>)";
    Write("data/sizes.xml", std::string("<Sizes>") + screen_and_field + "</Sizes>");
    // Scale and vertical offset now follow the field and not the screen: 960 / 960 = 1 and 720 -
    // 960 / 1.5 = 80. The background element may be left out and then counts as 1.
    expect_sizes({1, 80, 88, 1136, 640, 960, 720, 1});

    Write("data/sizes.xml",
          std::string("<Sizes>") + screen_and_field + R"(<Background Coefficient="0.5"/></Sizes>)");
    // Without this the sizes read above would still be in use and the new coefficient would not
    // show.
    Sizes::Reset();
    expect_sizes({1, 80, 88, 1136, 640, 960, 720, 0.5f});
}

TEST_F(SizesFiles, TheFieldOffsetHoldsWhileTheScreenFitsTheWindow)
{
    Write("data/default.camera", camera(R"(Width="1136" Height="640")"));
    Write("data/sizes.xml", R"(<Sizes><GameScreen Width="1136" Height="640"/>
        <GameField Width="960" Height="640" OffsetX="88"/></Sizes>)");
    struct Case {
        unsigned window_width;
        float offset;
    };
    // The offset counts from a window width of 1136, the screen's own, upwards; one pixel less
    // gives 0. 4000000000 does not fit a signed int, so the width must not be turned into one on
    // the way.
    const Case cases[] = {{1136, 88}, {1135, 0}, {1137, 88}, {960, 0}, {4000000000u, 88}, {0, 0}};
    const Sizes& sizes = Sizes::Instance();
    for (const Case& c : cases)
        EXPECT_EQ(sizes.GetFieldOffsetX(c.window_width), c.offset) << c.window_width;
}

TEST_F(SizesFiles, BadSizesNameTheirFile)
{
    struct Case {
        const char* name;
        const char* camera; // null: no file
        const char* sizes;  // null: no file
        const char* what;
        const char* file;
    };
    const char good_camera[] = R"(<Camera><CameraParallel Width="960" Height="640"/></Camera>)";
    // Width is checked before Height, so an absent camera element is reported as a bad Width. 1e39
    // is a valid double but too large for a float. An offset may be negative: the case with -4
    // gets past it and fails at the background, whose coefficient is required once the element is
    // there. The root element's name does not matter.
    const Case cases[] = {
        {"no camera", nullptr, nullptr, "Resource not found", "data/default.camera"},
        {"camera not XML", "<Camera>", nullptr, "error parsing resource", "data/default.camera"},
        {"no camera element", "<Camera/>", nullptr, "Invalid number: CameraParallel Width", "data/default.camera"},
        {"no height", R"(<C><CameraParallel Width="960"/></C>)", nullptr, "Invalid number: CameraParallel Height",
         "data/default.camera"},
        {"a word", R"(<C><CameraParallel Width="wide" Height="640"/></C>)", nullptr,
         "Invalid number: CameraParallel Width", "data/default.camera"},
        {"trailing text", R"(<C><CameraParallel Width="960px" Height="640"/></C>)", nullptr,
         "Invalid number: CameraParallel Width", "data/default.camera"},
        {"not finite as a float", R"(<C><CameraParallel Width="1e39" Height="640"/></C>)", nullptr,
         "Invalid number: CameraParallel Width", "data/default.camera"},
        {"zero", R"(<C><CameraParallel Width="0" Height="640"/></C>)", nullptr,
         "Invalid number: CameraParallel Width", "data/default.camera"},
        {"negative", R"(<C><CameraParallel Width="960" Height="-1"/></C>)", nullptr,
         "Invalid number: CameraParallel Height", "data/default.camera"},
        {"sizes not XML", good_camera, "<Sizes", "error parsing resource", "data/sizes.xml"},
        {"no game screen", good_camera, R"(<S><GameField Width="960" Height="640" OffsetX="0"/></S>)",
         "Invalid number: GameScreen Width", "data/sizes.xml"},
        {"no game field", good_camera, R"(<S><GameScreen Width="960" Height="640"/></S>)",
         "Invalid number: GameField Width", "data/sizes.xml"},
        {"no offset", good_camera,
         R"(<S><GameScreen Width="960" Height="640"/><GameField Width="960" Height="640"/></S>)",
         "Invalid number: GameField OffsetX", "data/sizes.xml"},
        {"no coefficient", good_camera,
         R"(<S><GameScreen Width="960" Height="640"/><GameField Width="960" Height="640" OffsetX="-4"/>
            <Background/></S>)",
         "Invalid number: Background Coefficient", "data/sizes.xml"},
        {"coefficient not finite", good_camera,
         R"(<S><GameScreen Width="960" Height="640"/><GameField Width="960" Height="640" OffsetX="0"/>
            <Background Coefficient="inf"/></S>)",
         "Invalid number: Background Coefficient", "data/sizes.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null content removes the file, since the one written by an earlier case would
        // otherwise still be there.
        for (const auto& [name, content] : {std::pair{"data/default.camera", c.camera}, {"data/sizes.xml", c.sizes}}) {
            if (content != nullptr)
                Write(name, content);
            else
                Remove(name);
        }
        Sizes::Reset();
        ExpectBadResource([] { Sizes::Instance(); }, "Sizes::Sizes", c.what, c.file);
    }
}

} // namespace
