#include "norv/lib3d/hard/video_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/resource/resource_manager.h"

namespace norv::lib3d::hard {
namespace {

using Texts = std::vector<std::string>;

const std::string windowed = "No (Window mode)";

std::string text(const String& string)
{
    return {string.begin(), string.end()};
}

class VideoSettingsTest : public ::testing::Test {
protected:
    VideoSettingsTest()
    {
        for (recording::Hardware* device : {&first, &second}) {
            fill(*device);
            Manager::add_hardware(device);
        }
        std::filesystem::remove_all(folder());
    }
    ~VideoSettingsTest() override
    {
        for (recording::Hardware* device : {&first, &second})
            Manager::remove_hardware(device);
    }

    static void fill(recording::Hardware& device)
    {
        device.set_attribute_names({"Fullscreen", "ResolutionX", "ResolutionY", "Antialiasing"},
                                   {"Yes", "1024", "768", "None"});
        const std::vector<Texts> rows = {{"Yes", "1024", "768", "None"},
                                         {"Yes", "800", "600", "None"},
                                         {"Yes", "800", "600", "2x"},
                                         {windowed, "1024", "768", "None"}};
        for (const Texts& row : rows)
            device.add_attribute_table_row({row[0].c_str(), row[1].c_str(), row[2].c_str(), row[3].c_str()});
    }

    // Each test has a folder of its own: ctest runs them side by side.
    static std::string application()
    {
        return std::string("VideoTest") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    static std::filesystem::path folder()
    {
        std::string name = application();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / name;
    }
    static std::string file_text()
    {
        std::ifstream in(folder() / "videosettings.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write_file(const std::string& attributes)
    {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() / "videosettings.ini", std::ios::binary)
            << "<?xml version=\"1.0\"?>\n\n<VideoSettings " << attributes << "/>\n";
    }
    Texts selected(const recording::Hardware& device) const
    {
        Texts row;
        for (const String& value : device.get_rows()[static_cast<std::size_t>(device.get_selected_row())])
            row.push_back(text(value));
        return row;
    }

    resource::Creator resources;
    Manager::Creator devices;
    recording::Hardware first{"first adapter"};
    recording::Hardware second{"second adapter"};
    const FilesystemString path = VideoSettings::get_path(application().c_str());
};

TEST_F(VideoSettingsTest, TheFileLivesInTheUsersDataFolder)
{
    EXPECT_EQ(text(path.get_text()), (folder() / "videosettings.ini").string());
}

TEST_F(VideoSettingsTest, SavedSettingsSelectTheSameDeviceAndRowAgain)
{
    ASSERT_TRUE(second.set_attribute("ResolutionX", "800"));
    ASSERT_TRUE(second.set_attribute("Antialiasing", "2x"));
    ASSERT_TRUE(VideoSettings::save(second, path));
    EXPECT_EQ(file_text(), "<?xml version=\"1.0\"?>\n\n<VideoSettings Adapter=\"Recording on second adapter\" "
                           "Fullscreen=\"Yes\" ResolutionX=\"800\" ResolutionY=\"600\" Antialiasing=\"2x\"/>\n");

    ASSERT_TRUE(second.set_attribute("Fullscreen", windowed.c_str()));
    EXPECT_EQ(VideoSettings::load(path), &second);
    EXPECT_EQ(selected(second), (Texts{"Yes", "800", "600", "2x"}));
    EXPECT_EQ(selected(first), (Texts{"Yes", "1024", "768", "None"}));
}

TEST_F(VideoSettingsTest, FilesThatDoNotSelectADeviceAndARowLoadNothing)
{
    const struct {
        const char* name;
        std::string attributes;
    } cases[] = {
        {"a column before the adapter", "Fullscreen=\"Yes\" Adapter=\"Recording on first adapter\""},
        {"an adapter no device has", "Adapter=\"Recording on third adapter\""},
        {"a column the device lacks", "Adapter=\"Recording on first adapter\" Refresh=\"60\""},
        {"a value the device lacks", "Adapter=\"Recording on first adapter\" Antialiasing=\"8x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.attributes);
        EXPECT_EQ(VideoSettings::load(path), nullptr);
    }
}

TEST_F(VideoSettingsTest, AResolutionNoLongerOfferedFailsWithTheEarlierValuesApplied)
{
    write_file("Adapter=\"Recording on first adapter\" Fullscreen=\"No (Window mode)\" ResolutionX=\"800\"");
    EXPECT_EQ(VideoSettings::load(path), nullptr);
    EXPECT_EQ(selected(first), (Texts{windowed, "1024", "768", "None"}));
}

TEST_F(VideoSettingsTest, MissingAndMalformedFilesLoadNothing)
{
    EXPECT_EQ(VideoSettings::load(path), nullptr);
    const char* const documents[] = {
        "",
        "<VideoSettings Adapter=\"Recording on first adapter\"",
        "<VideoSettings Adapter=\"Recording on first adapter\"><Mode/></VideoSettings>",
        "<Settings Adapter=\"Recording on first adapter\"/>",
        "\x01\x02garbage",
    };
    std::filesystem::create_directories(folder());
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        std::ofstream(folder() / "videosettings.ini", std::ios::binary) << document;
        EXPECT_EQ(VideoSettings::load(path), nullptr);
    }
    write_file("");
    EXPECT_EQ(VideoSettings::load(path), nullptr);
}

TEST_F(VideoSettingsTest, AFailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(VideoSettings::save(first, path));
    const std::string saved = file_text();

    // A value XML cannot hold.
    recording::Hardware broken("adapter\x01");
    EXPECT_FALSE(VideoSettings::save(broken, path));
    EXPECT_EQ(file_text(), saved);

    // A folder that cannot be made: a file is in its place.
    const FilesystemString below_a_file((folder() / "videosettings.ini" / "videosettings.ini").string().c_str(),
                                        false);
    EXPECT_FALSE(VideoSettings::save(first, below_a_file));
    EXPECT_EQ(file_text(), saved);
}

TEST_F(VideoSettingsTest, NoFullscreenAnywhereOnTheCommandLineSelectsWindowModeOnEveryDevice)
{
    const struct {
        const char* command_line;
        bool windowed;
    } cases[] = {
        {"-nofullscreen", true},
        {"level7 -nofullscreen -debug", true},
        {"x-nofullscreeny", true},
        {"", false},
        {"nofullscreen", false},
        {"-NoFullscreen", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command_line);
        for (recording::Hardware* device : {&first, &second})
            ASSERT_TRUE(device->set_attribute("Fullscreen", "Yes"));
        EXPECT_EQ(apply_nofullscreen(c.command_line), c.windowed);
        for (recording::Hardware* device : {&first, &second})
            EXPECT_EQ(text(device->get_selected_value("Fullscreen")), c.windowed ? windowed : "Yes");
    }
}

} // namespace
} // namespace norv::lib3d::hard
