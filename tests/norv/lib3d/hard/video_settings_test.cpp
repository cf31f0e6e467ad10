/*
 * Checks how a video mode gets into videosettings.ini and back. save writes the adapter's name and
 * then the selected value of each column; load finds the device by that name, applies the values
 * in the order of the file and returns the device, or null. Tests often move the selection after a
 * save, so that only the load can explain the result. The rest covers unusable files, failed
 * saves, the move of earlier settings into a data folder and the switch for window mode.
 */
#include "norv/lib3d/hard/video_settings.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "norv/core/data_folder.h"
#include "norv/core/log.h"
#include "video_fixture.h"

namespace norv::lib3d::hard {
namespace {

class VideoSettingsTest : public VideoFixture {
protected:
    // Window mode has the resolution of the first row here, so 1024 x 768 fits both modes while
    // 800 exists only in full screen.
    VideoSettingsTest() : VideoFixture({windowed, "1024", "768", "None"}) {}

    // Read in binary to compare exact bytes; a missing file gives an empty string.
    static std::string file_text()
    {
        std::ifstream in(folder() / "videosettings.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Writes the attributes as given, in the same frame that save uses, so a test decides their
    // order and values. The folder has to be made first, because the fixture deletes it.
    static void write_file(const std::string& attributes)
    {
        std::filesystem::create_directories(folder());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a load opens it.
        std::ofstream(folder() / "videosettings.ini", std::ios::binary)
            << "<?xml version=\"1.0\"?>\n\n<VideoSettings " << attributes << "/>\n";
    }
};

TEST_F(VideoSettingsTest, TheFileLivesInTheUsersDataFolder)
{
    EXPECT_EQ(text(path.get_text()), (folder() / "videosettings.ini").string());
}

TEST_F(VideoSettingsTest, SavedSettingsSelectTheSameDeviceAndRowAgain)
{
    // The width comes first, since 2x exists only together with 800 x 600.
    ASSERT_TRUE(second.set_attribute("ResolutionX", "800"));
    ASSERT_TRUE(second.set_attribute("Antialiasing", "2x"));
    ASSERT_TRUE(VideoSettings::save(second, path));
    EXPECT_EQ(file_text(), "<?xml version=\"1.0\"?>\n\n<VideoSettings Adapter=\"Recording on second adapter\" "
                           "Fullscreen=\"Yes\" ResolutionX=\"800\" ResolutionY=\"600\" Antialiasing=\"2x\"/>\n");

    // Leaves the saved row, so the load has to bring it back. The first device is not named in the
    // file and must keep its own row.
    ASSERT_TRUE(second.set_attribute("Fullscreen", windowed.c_str()));
    EXPECT_EQ(VideoSettings::load(path), &second);
    EXPECT_EQ(selected(second), (Texts{"Yes", "800", "600", "2x"}));
    EXPECT_EQ(selected(first), (Texts{"Yes", "1024", "768", "None"}));
}

TEST_F(VideoSettingsTest, FilesThatDoNotSelectADeviceAndARowLoadNothing)
{
    // The adapter has to come first, because the columns after it are looked up on the device it
    // names. The other cases name something that the devices or their tables do not have.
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
    // Window mode is applied first and then 800 fails, as its only width is 1024. The load returns
    // null, but the device stays in window mode: values already applied are not taken back.
    write_file("Adapter=\"Recording on first adapter\" Fullscreen=\"No (Window mode)\" ResolutionX=\"800\"");
    EXPECT_EQ(VideoSettings::load(path), nullptr);
    EXPECT_EQ(selected(first), (Texts{windowed, "1024", "768", "None"}));
}

TEST_F(VideoSettingsTest, MissingAndMalformedFilesLoadNothing)
{
    EXPECT_EQ(VideoSettings::load(path), nullptr);
    // An adapter alone is enough to load a device, so the three documents that name one fail for
    // their form: a tag cut short, a child element and a different root.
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
    // Well formed and with the right root, but without an adapter there is no device to select.
    write_file("");
    EXPECT_EQ(VideoSettings::load(path), nullptr);
}

// A pipe would make the start wait for a writer for ever.
TEST_F(VideoSettingsTest, AFileThatIsNoRegularFileLoadsNothingAndIsLogged)
{
    // Made before the load, so that there is a log to take the message; the message is then read
    // from the captured standard output.
    const logs::Creator log("");
    std::filesystem::create_directories(folder());
    ASSERT_EQ(mkfifo((folder() / "videosettings.ini").c_str(), 0600), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(VideoSettings::load(path), nullptr);
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_NE(logged.find((folder() / "videosettings.ini").string() + " cannot be read (not a regular file)\n"),
              std::string::npos)
        << logged;
}

TEST_F(VideoSettingsTest, AFailedSaveKeepsTheOldFile)
{
    ASSERT_TRUE(VideoSettings::save(first, path));
    const std::string saved = file_text();

    // A value XML cannot hold.
    recording::Hardware broken("adapter\x01");
    // The adapter's name goes into an attribute, and XML 1.0 has no way to write the character
    // U+0001, not even escaped.
    EXPECT_FALSE(VideoSettings::save(broken, path));
    EXPECT_EQ(file_text(), saved);

    // A folder that cannot be made: a file is in its place.
    const FilesystemString below_a_file((folder() / "videosettings.ini" / "videosettings.ini").string().c_str(),
                                        false);
    EXPECT_FALSE(VideoSettings::save(first, below_a_file));
    EXPECT_EQ(file_text(), saved);
}

// With a data folder of its own, settings an earlier version left in the
// application's folder move there once, and load from there.
TEST_F(VideoSettingsTest, EarlierSettingsMoveToTheDataFolderOnce)
{
    // The data folder setting outlives the test, so the destructor clears it even when a failed
    // ASSERT returns early.
    struct DataFolder {
        explicit DataFolder(const std::string& folder) { set_data_folder(folder.c_str()); }
        ~DataFolder() { set_data_folder(String()); }
    } const data_folder(application() + "/Data");
    const std::filesystem::path earlier = folder() / "videosettings.ini";
    const std::filesystem::path moved = folder() / "data" / "videosettings.ini";
    // Asked again because the fixture's path was made before the data folder was set and still
    // names the earlier place.
    const FilesystemString new_path = VideoSettings::get_path(application().c_str());
    ASSERT_EQ(text(new_path.get_text()), moved.string());

    // Nothing to move makes nothing.
    VideoSettings::move_earlier(application().c_str());
    EXPECT_FALSE(std::filesystem::exists(folder()));

    write_file("Adapter=\"Recording on second adapter\"");
    VideoSettings::move_earlier(application().c_str());
    EXPECT_FALSE(std::filesystem::exists(earlier));
    EXPECT_EQ(VideoSettings::load(new_path), &second);

    // Settings in the data folder win: the earlier ones stay where they are.
    write_file("Adapter=\"Recording on first adapter\"");
    VideoSettings::move_earlier(application().c_str());
    EXPECT_TRUE(std::filesystem::exists(earlier));
    // The two files name different adapters, so getting the second device shows that the file in
    // the data folder was read.
    EXPECT_EQ(VideoSettings::load(new_path), &second);

    // A folder of that name is no settings.
    std::filesystem::remove(earlier);
    // The moved file has to go as well; otherwise its presence alone would be a reason to move
    // nothing.
    std::filesystem::remove(moved);
    std::filesystem::create_directory(earlier);
    VideoSettings::move_earlier(application().c_str());
    EXPECT_FALSE(std::filesystem::exists(moved));
}

// The folder an earlier version kept them in goes once nothing is left in
// it; a folder holding anything else stays.
TEST_F(VideoSettingsTest, TheEarlierFolderGoesOnceItIsEmpty)
{
    // This data folder lies outside the application's folder, unlike in the test above, so the
    // earlier folder can become empty once the settings have moved.
    struct DataFolder {
        explicit DataFolder(const std::string& folder) { set_data_folder(folder.c_str()); }
        ~DataFolder() { set_data_folder(String()); }
    } const data_folder("Elsewhere/" + application());
    const std::filesystem::path moved = folder().parent_path() / "elsewhere" / folder().filename() / "videosettings.ini";
    const FilesystemString new_path = VideoSettings::get_path(application().c_str());
    ASSERT_EQ(text(new_path.get_text()), moved.string());
    // The fixture clears only its own folder, so this one is removed here, in case an earlier run
    // left it, and again at the end.
    std::filesystem::remove_all(moved.parent_path());

    write_file("Adapter=\"Recording on second adapter\"");
    VideoSettings::move_earlier(application().c_str());
    EXPECT_FALSE(std::filesystem::exists(folder()));
    EXPECT_EQ(VideoSettings::load(new_path), &second);

    // An empty folder an earlier start made, with no settings in it.
    std::filesystem::create_directories(folder());
    // With no settings to move, the call still removes the empty folder.
    VideoSettings::move_earlier(application().c_str());
    EXPECT_FALSE(std::filesystem::exists(folder()));

    // A crash dump an earlier version wrote there is kept, and its folder.
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / "crash.dmp") << "dump";
    VideoSettings::move_earlier(application().c_str());
    EXPECT_TRUE(std::filesystem::exists(folder() / "crash.dmp"));
    std::filesystem::remove_all(moved.parent_path());
}

TEST_F(VideoSettingsTest, NoFullscreenAnywhereOnTheCommandLineSelectsWindowModeOnEveryDevice)
{
    // The switch is matched anywhere in the text, even inside a longer word as in
    // "x-nofullscreeny", but only with its dash and in lower case.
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
        // Puts both devices back to full screen, since a case before may have left them in window
        // mode and would spoil a case that expects no change.
        for (recording::Hardware* device : {&first, &second})
            ASSERT_TRUE(device->set_attribute("Fullscreen", "Yes"));
        // No device is passed in: the call reaches those registered with the Manager, and its
        // result tells whether the switch was found.
        EXPECT_EQ(apply_nofullscreen(c.command_line), c.windowed);
        for (recording::Hardware* device : {&first, &second})
            EXPECT_EQ(text(device->get_selected_value("Fullscreen")), c.windowed ? windowed : "Yes");
    }
}

} // namespace
} // namespace norv::lib3d::hard
