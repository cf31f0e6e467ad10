/*
 * Checks how an adapter's description and a capability map become a driver class, a list of mode
 * rows and a set of requested values, and how one such row becomes a device. The scripted runtime
 * and the map must be prepared before a Hardware is built, since its constructor reads them.
 * set_mode() then takes a row of the same four texts that get_rows() offers: full screen, width,
 * height and antialiasing. Much of the outcome is visible only in the log, so stdout is captured
 * around construction and mode setting.
 */
#include "norv/lib3d/hard/directx8/hardware.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/lib3d/hard/directx8/directx8_test_support.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using testing::capability_map;
using testing::text;
using Rows = std::vector<std::vector<std::string>>;

// Turns the rows into standard strings, so that a whole table can be compared at once and printed
// when it differs.
Rows rows_of(const Hardware& hardware)
{
    Rows rows;
    for (const auto& row : hardware.get_rows()) {
        rows.emplace_back();
        for (const String& value : row)
            rows.back().push_back(text(value));
    }
    return rows;
}

// Each test builds its own Hardware instead of using a started one, because construction is part
// of what is checked.
class HardwareTest : public testing::RecordingDeviceTest {};

TEST_F(HardwareTest, DriverClassFollowsTheFirstRuleThatHolds)
{
    struct Case {
        const char* description;
        int pixel_shader;
        int textures;
        bool hardware_tl;
        bool multiply_add;
        const char* line;
        int driver_class;
        bool prefer_16bit;
        const char* resolution_x;
    };
    // The last two cases have equal capabilities, so only the description can explain the drop
    // from class 1 and 1024 to class 0 and 800. The odd spelling gEfOrCe must get the same answers
    // as the proper name above it.
    const Case cases[] = {
        {"Radeon 9000", 0x104, 6, true, true, "Using Radeon8500-compatible driver\n", 1, false, "1024"},
        {"NVIDIA GeForce4 Ti", 0x104, 8, true, true, "Using GeForce4-compatible driver\n", 1, false, "1024"},
        {"gEfOrCe", 0x104, 8, true, true, "Using GeForce4-compatible driver\n", 1, false, "1024"},
        {"Card", 0x102, 8, true, true, "Using Old-Style driver on fast card, like GeForce4MX\n", 1, true, "1024"},
        {"Card", 0x100, 2, false, true, "Using Old-Style driver on moderate card, like GeForce2\n", 1, true, "1024"},
        {"Mobile INTEL chip", 0x100, 2, false, true,
         "Using Old-Style driver on very old card (or on Intel card :))\n", 0, true, "800"},
    };
    for (const Case& c : cases) {
        runtime->script().adapters[0].description = c.description;
        // A fresh map for each case, because building a device adds the entries it looked up and
        // did not find.
        CapabilityMap map = capability_map(c.pixel_shader, c.textures, c.hardware_tl, c.multiply_add);
        ::testing::internal::CaptureStdout();
        Hardware device(*runtime, 0, map);
        const std::string out = ::testing::internal::GetCapturedStdout();
        // Searched for rather than compared, since the constructor logs the device summary too.
        EXPECT_NE(out.find(c.line), std::string::npos) << c.description;
        EXPECT_EQ(device.get_driver_class(), c.driver_class) << c.description;
        EXPECT_EQ(device.prefers_16bit_textures(), c.prefer_16bit) << c.description;
        // Requested values use the column order of the rows, so index 1 is the horizontal
        // resolution.
        EXPECT_EQ(text(device.get_requested_values()[1]), c.resolution_x) << c.description;
    }
}

TEST_F(HardwareTest, TheSummaryNamesTheDeviceAndItsAbilities)
{
    // Holds both names, so both detections must report, Intel first. The device built with index 0
    // is announced as 1.
    runtime->script().adapters[0].description = "NVIDIA GeForce Intel";
    CapabilityMap map = capability_map(0x104, 8, true, true);
    ::testing::internal::CaptureStdout();
    Hardware device(*runtime, 0, map);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\nSummary for device: 1: DirectX8 on NVIDIA GeForce Intel\n"
                       "--------------------------------------------------------------\n"
                       "No sprites\nNo auto mipmaps\nNo shadows\nNo transparency\nNo anisotropic filtering\n"
                       "Not Using Hardware Vertex Shaders\nTry Hardware Vertex Processing\n"
                       "ByName detection: Intel found\nByName detection: GeForce found\n"),
              std::string::npos);
    // Missing capabilities read as 0 and are kept.
    EXPECT_EQ(map.count("device_caps.Caps2.D3DCAPS2_CANAUTOGENMIPMAP"), 1u);
}

TEST_F(HardwareTest, RowsAreWindowedThenOneAFullScreenModePerAntialiasing)
{
    d3d::RecordingScript& script = runtime->script();
    // Two sample counts plus None give three antialiasing choices for each mode.
    script.multi_samples = {2, 4};
    // Deliberately out of order, with 1024 by 768 listed at two refresh rates. The rows must merge
    // those two and put 800 by 600 first: window mode and two sizes, times three choices, make
    // nine rows.
    script.adapters[0].modes = {{1024, 768, 60, d3d::format_x8r8g8b8},
                                {800, 600, 60, d3d::format_x8r8g8b8},
                                {1024, 768, 75, d3d::format_x8r8g8b8}};
    CapabilityMap map = capability_map(0x104, 8, true, true);
    ::testing::internal::CaptureStdout();
    Hardware device(*runtime, 0, map);
    ::testing::internal::GetCapturedStdout();
    const Rows expected = {
        {"No (Window mode)", "0", "0", "None"},
        {"No (Window mode)", "0", "0", "2xSamples (Medium)"},
        {"No (Window mode)", "0", "0", "4xSamples (High)"},
        {"Yes", "800", "600", "None"},
        {"Yes", "800", "600", "2xSamples (Medium)"},
        {"Yes", "800", "600", "4xSamples (High)"},
        {"Yes", "1024", "768", "None"},
        {"Yes", "1024", "768", "2xSamples (Medium)"},
        {"Yes", "1024", "768", "4xSamples (High)"},
    };
    EXPECT_EQ(rows_of(device), expected);
    // The request prefers full screen without antialiasing, even though window mode comes first in
    // the list.
    EXPECT_EQ(text(device.get_requested_values()[0]), "Yes");
    EXPECT_EQ(text(device.get_requested_values()[3]), "None");
}

TEST_F(HardwareTest, WithoutMultisamplingOnlyNoneRowsAreOffered)
{
    CapabilityMap map = capability_map(0x104, 8, true, true);
    ::testing::internal::CaptureStdout();
    Hardware device(*runtime, 0, map);
    ::testing::internal::GetCapturedStdout();
    // The script is left as the fixture made it, which yields just the window row.
    EXPECT_EQ(rows_of(device), (Rows{{"No (Window mode)", "0", "0", "None"}}));
}

TEST_F(HardwareTest, SettingAModeLogsTheFormatsChosen)
{
    CapabilityMap map = capability_map(0x104, 8, true, true);
    ::testing::internal::CaptureStdout();
    Hardware device(*runtime, 0, map);
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    // Asks for four samples on a device that offers none. The mode must still be set, without
    // them.
    ASSERT_TRUE(device.set_mode(*window, {"No (Window mode)", "0", "0", "4xSamples (High)"}));
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string expected = "color_format: D3DFMT_A8R8G8B8\n"
                                 "display_format: D3DFMT_X8R8G8B8\n"
                                 "format_for_texture:\n"
                                 "0: D3DFMT_A8R8G8B8\n1: D3DFMT_A8R8G8B8\n2: D3DFMT_X8R8G8B8\n"
                                 "3: D3DFMT_X8R8G8B8\n4: D3DFMT_X8R8G8B8\n5: D3DFMT_R5G6B5\n"
                                 "6: D3DFMT_A1R5G5B5\n7: D3DFMT_A4R4G4B4\n8: D3DFMT_R5G6B5\n"
                                 "format_for_cubic_texture:\n"
                                 "0: D3DFMT_A8R8G8B8\n1: D3DFMT_A8R8G8B8\n2: D3DFMT_X8R8G8B8\n"
                                 "3: D3DFMT_X8R8G8B8\n4: D3DFMT_X8R8G8B8\n5: D3DFMT_R5G6B5\n"
                                 "6: D3DFMT_A1R5G5B5\n7: D3DFMT_A4R4G4B4\n8: D3DFMT_R5G6B5\n"
                                 "is_fullscreen: false\n"
                                 "render_target_format: D3DFMT_X8R8G8B8\n"
                                 "resolution_x: 0\n"
                                 "resolution_y: 0\n"
                                 "z_buffer_format: D3DFMT_D24X8\n"
                                 "Hardware::set_mode_internal() dependent parameters are ok\n"
                                 "Hardware::set_mode_internal() try_hardware_vp\n";
    // The constructor's log was captured and dropped above, so this text has to start with the
    // very first line set_mode() writes. What follows the prefix is checked in pieces.
    EXPECT_EQ(out.substr(0, expected.size()), expected);
    EXPECT_NE(out.find("Device (Video+AGP) Memory Available: 64Mb\n"), std::string::npos);
    EXPECT_NE(out.find("Hardware::restore_resources()\n"), std::string::npos);
    // "Mode set" and its line break are nine characters, so this checks that it is the last thing
    // logged.
    EXPECT_EQ(out.substr(out.size() - 9), "Mode set\n");
    // Four samples were not offered: the device has none.
    EXPECT_TRUE(testing::has_line(runtime->calls(),
                                  "CreateDevice(0, 0x80, D3DFMT_A8R8G8B8, D3DFMT_D24X8, 0)"));
    EXPECT_TRUE(device.is_operational());
}

TEST_F(HardwareTest, ModesThatCannotBeSetAnswerFalse)
{
    CapabilityMap map = capability_map(0x104, 8, true, true);
    ::testing::internal::CaptureStdout();
    Hardware device(*runtime, 0, map);
    // A width that is no number, then a row of three texts instead of four. Both are refused while
    // the runtime can still create devices, so the row alone is the cause.
    EXPECT_FALSE(device.set_mode(*window, {"No (Window mode)", "wide", "0", "None"}));
    EXPECT_FALSE(device.set_mode(*window, {"No (Window mode)", "0", "0"}));
    // Both ways of creating the device must fail. With only the first one listed, the software
    // attempt would still be open.
    runtime->script().failing_create_flags = {d3d::create_mixed_vertex_processing,
                                              d3d::create_software_vertex_processing};
    EXPECT_FALSE(device.set_mode(*window, {"No (Window mode)", "0", "0", "None"}));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Hardware::set_mode_internal() try_software_vp\n"), std::string::npos);
    EXPECT_NE(out.find("Hardware::set_mode_internal() CreateDevice failed\n"), std::string::npos);
    // A failed attempt must leave the object as if no mode had been set.
    EXPECT_FALSE(device.is_operational());
    EXPECT_FALSE(device.has_hardware_vertex_shader());
}

TEST_F(HardwareTest, NoDepthFormatMeansNoMode)
{
    // Without a depth format no mode can work, so no rows are offered, and even a well-formed row
    // is refused.
    runtime->script().depth_formats.clear();
    CapabilityMap map = capability_map(0x104, 8, true, true);
    ::testing::internal::CaptureStdout();
    Hardware device(*runtime, 0, map);
    EXPECT_TRUE(device.get_rows().empty());
    EXPECT_FALSE(device.set_mode(*window, {"No (Window mode)", "0", "0", "None"}));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("z_buffer_format: \n"), std::string::npos);
    // This line precedes the first creation attempt in a successful run, so its absence shows that
    // set_mode() gave up earlier.
    EXPECT_EQ(out.find("dependent parameters are ok"), std::string::npos);
}

TEST_F(HardwareTest, DeviceFormatsMapToPictureFormatKinds)
{
    // Several device formats share a kind, so the mapping cannot be undone: both 32-bit formats
    // give 0 and both 1555 formats give 6. It does not mirror the logged texture lists either,
    // where X8R8G8B8 stands at 2, 3 and 4.
    const std::pair<d3d::Format, int> table[] = {{d3d::format_r8g8b8, 2},   {d3d::format_a8r8g8b8, 0},
                                                 {d3d::format_x8r8g8b8, 0}, {d3d::format_r5g6b5, 5},
                                                 {d3d::format_x1r5g5b5, 6}, {d3d::format_a1r5g5b5, 6},
                                                 {d3d::format_a4r4g4b4, 7}};
    for (const auto& [format, kind] : table)
        EXPECT_EQ(Hardware::remap_pictureformat(format), kind) << format;
    // A depth format has no picture kind, so the call must fail with this message rather than
    // return some number.
    testing_support::expect_gluck([] { Hardware::remap_pictureformat(d3d::format_d24x8); },
                                  "norv::lib3d::hard::directx8::Hardware::remap_pictureformat",
                                  "D3DFORMAT could not be represented by pictureformat::Format");
}

} // namespace
} // namespace norv::lib3d::hard::directx8
