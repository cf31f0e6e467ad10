// The Direct3D 9 device's video modes through the settings file: its rows,
// its name in the file, the row the file selects again.

#include "norv/lib3d/hard/video_settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/directx8_test_support.h"
#include "norv/resource/resource_manager.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using testing::text;
using Texts = std::vector<std::string>;

// Copies the cells of the selected row into plain strings for comparison. The index is used
// unchecked, so the device must have a selected row.
Texts selected(const Hardware& device)
{
    Texts row;
    for (const String& value : device.get_rows()[static_cast<std::size_t>(device.get_selected_row())])
        row.push_back(text(value));
    return row;
}

// Builds one scripted adapter with two display modes and a two-sample option. Constructing the
// Creator registers its device, which device() then fetches from the shared list.
class DeviceVideoSettingsTest : public ::testing::Test {
protected:
    DeviceVideoSettingsTest()
    {
        d3d::RecordingScript script = testing::one_adapter("Test adapter");
        script.multi_samples = {2};
        script.adapters[0].modes = {{800, 600, 60, d3d::format_x8r8g8b8}, {1024, 768, 60, d3d::format_x8r8g8b8}};
        ::testing::internal::CaptureStdout();
        creator = std::make_unique<Creator>(
            std::make_unique<d3d::RecordingModule>(true, std::make_unique<d3d::RecordingRuntime>(script)));
        ::testing::internal::GetCapturedStdout();
        // Removes what an earlier run saved, so the test reads just the file it wrote itself.
        std::filesystem::remove_all(folder());
    }
    ~DeviceVideoSettingsTest() override
    {
        ::testing::internal::CaptureStdout();
        // The Creator is released here, not by its member's destructor, so that what it prints
        // still falls within the capture.
        creator.reset();
        ::testing::internal::GetCapturedStdout();
    }

    static std::filesystem::path folder()
    {
        // XDG_DATA_HOME must be set in the environment: getenv returns null otherwise, and no path
        // can be built from that.
        return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "directx8videosettings";
    }

    Hardware& device() { return *Creator::get_hardwares().at(0); }

    // Declared before the device Creator and therefore destroyed after it.
    resource::Creator resources;
    Manager::Creator manager;
    std::unique_ptr<Creator> creator;
    const FilesystemString path = VideoSettings::get_path("DirectX8VideoSettings");
};

TEST_F(DeviceVideoSettingsTest, TheFileSelectsTheSameRowOfTheSameDeviceAgain)
{
    // The requested values pick 1024 x 768 full screen without samples.
    EXPECT_EQ(selected(device()), (Texts{"Yes", "1024", "768", "None"}));
    // Setting the width alone also changes the height, as the one mode that is 800 wide is 800 x
    // 600. The saved file shows 600.
    ASSERT_TRUE(device().set_attribute("ResolutionX", "800"));
    ASSERT_TRUE(device().set_attribute("Antialiasing", "2xSamples (Medium)"));
    ASSERT_TRUE(VideoSettings::save(device(), path));
    std::ifstream in(folder() / "videosettings.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "<?xml version=\"1.0\"?>\n\n<VideoSettings Adapter=\"1: DirectX8 on Test adapter\" Fullscreen=\"Yes\" "
              "ResolutionX=\"800\" ResolutionY=\"600\" Antialiasing=\"2xSamples (Medium)\"/>\n");

    // Moves the selection away from the saved row, otherwise loading would have nothing to
    // restore.
    ASSERT_TRUE(device().set_attribute("Fullscreen", "No (Window mode)"));
    EXPECT_EQ(VideoSettings::load(path), &device());
    EXPECT_EQ(selected(device()), (Texts{"Yes", "800", "600", "2xSamples (Medium)"}));

    // The switch leads to the window row, whose resolution reads 0 x 0, and keeps the antialiasing
    // that was selected.
    EXPECT_TRUE(apply_nofullscreen("game.exe -nofullscreen"));
    EXPECT_EQ(selected(device()), (Texts{"No (Window mode)", "0", "0", "2xSamples (Medium)"}));
}

} // namespace
} // namespace norv::lib3d::hard::directx8
