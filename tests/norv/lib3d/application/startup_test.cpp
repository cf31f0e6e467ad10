// Starting the application with graphics: the node types it registers, the
// video mode it picks from the command line, the saved settings and the
// devices present, and its failure when no device starts.

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application_stage.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/video_settings.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/hard/scripted_chooser.h"

namespace norv::lib3d {
namespace {

using hard::ScriptedChooser;
using testing_support::Files;
using testing_support::Stage;
using testing_support::StagedApplication;
using testing_support::windowed;

// The names registered() probes, in the order it reports them. The first test compares its result
// with this whole list, so a type missing here goes unnoticed even if the factory makes it.
const char* const node_types[] = {"Billboard", "Box", "CameraParallel", "CameraPerspective", "Image",
                                  "Sprite", "SpriteGrouper", "Light", "ModelFixed", "ModelMorph",
                                  "ModelSkeleton", "Node", "Plane", "Sphere", "ParticlesEmitter",
                                  "Animation2D", "Plume2D", "Gradient", "Trace"};

// The types the factory makes now.
std::vector<std::string> registered()
{
    std::vector<std::string> found;
    for (const char* type : node_types) {
        // Null is taken as the factory not knowing the type. A node that does come back is only a
        // probe and belongs to this loop, which deletes it; deleting null does nothing.
        node::Node* made = node::create_by_type(nullptr, Atom(type), Atom("probe"));
        if (made != nullptr)
            found.push_back(type);
        delete made;
    }
    return found;
}

// The path hangs on the application name alone, so successive applications in a test share one
// settings file. That is how a later start sees what an earlier one saved.
std::string settings_path()
{
    const FilesystemString file = hard::VideoSettings::get_path(testing_support::application_name());
    return {file.get_text().begin(), file.get_text().end()};
}

// The settings file's bytes; empty when there is none.
std::string settings_file()
{
    // A file that can't be opened yields no characters, so a missing file and an empty one both
    // come back as "".
    std::ifstream in(settings_path());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Saves the second device in its windowed mode, as an earlier start would.
void save_second_windowed()
{
    // This application is destroyed when the helper returns, before the caller starts its own. A
    // failed ASSERT_TRUE leaves only this helper, not the calling test.
    StagedApplication application;
    application.second.set_attribute("Fullscreen", windowed);
    ASSERT_TRUE(hard::VideoSettings::save(application.second,
                                          hard::VideoSettings::get_path(testing_support::application_name())));
}

// Needs a device that was given a mode, as it reads the first value; for a device left idle the
// tests check get_mode().empty() instead.
std::string fullscreen(const hard::recording::Hardware& device)
{
    const String& value = device.get_mode().at(0);
    return {value.begin(), value.end()};
}

TEST(Application3DStartup, RegistersTheNodeTypesForItsLifetime)
{
    {
        StagedApplication application;
        EXPECT_EQ(registered(), std::vector<std::string>(std::begin(node_types), std::end(node_types)));
    }
    // The inner scope has destroyed the application by now, so nothing may be left registered.
    EXPECT_TRUE(registered().empty());
}

TEST(Application3DStartup, StartsTheFirstDeviceWithoutSavedSettings)
{
    StagedApplication application;
    EXPECT_EQ(application.get_hardware(), &application.first);
    EXPECT_EQ(fullscreen(application.first), "Yes");
    EXPECT_TRUE(application.second.get_mode().empty());
}

TEST(Application3DStartup, NoFullscreenAnywhereInTheCommandLineAsksForAWindow)
{
    // The option counts with other words on both sides, but without its dash it leaves the default
    // "Yes".
    const struct {
        const char* command_line;
        const char* mode;
    } cases[] = {
        {"-nofullscreen", windowed},
        {"a -nofullscreen b", windowed},
        {"nofullscreen", "Yes"},
        {"", "Yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command_line);
        StagedApplication application({.command_line = c.command_line});
        EXPECT_EQ(fullscreen(application.first), c.mode);
    }
}

TEST(Application3DStartup, TheWindowTakesItsModeBeforeTheDeviceStartsOnIt)
{
    // Stays -1 if the callback never runs, which tells that case from 0, no device having a mode
    // yet. The callback runs while the application is being constructed, so both locals it
    // captures must be declared first.
    int modes_when_placed = -1;
    Window* placed = nullptr;
    StagedApplication application({.place_window = [&](Window& window) {
        placed = &window;
        window.set_client_size(640, 480);
        modes_when_placed = 0;
        for (hard::Hardware* device : hard::Manager::get_hardwares())
            modes_when_placed += dynamic_cast<hard::recording::Hardware&>(*device).get_mode().empty() ? 0 : 1;
    }});
    EXPECT_EQ(placed, &application.get_window());
    EXPECT_EQ(modes_when_placed, 0);
    // The width matches the size set inside the callback, so the device took its size from the
    // window after it was placed.
    EXPECT_EQ(application.first.get_width(), 640);
}

TEST(Application3DStartup, FallsBackToTheFirstDeviceThatStartsAMode)
{
    StagedApplication application({.first_starts = false});
    EXPECT_EQ(application.get_hardware(), &application.second);
}

TEST(Application3DStartup, TheSavedDeviceAndModeComeBack)
{
    save_second_windowed();
    StagedApplication application;
    EXPECT_EQ(application.get_hardware(), &application.second);
    EXPECT_EQ(fullscreen(application.second), windowed);
}

TEST(Application3DStartup, ASavedDeviceThatNoLongerStartsGivesWayToTheFirstThatDoes)
{
    // The inner application must be gone before the second one starts; it only leaves a file
    // naming the second device, which then refuses to start.
    const FilesystemString path = hard::VideoSettings::get_path(testing_support::application_name());
    {
        StagedApplication application;
        ASSERT_TRUE(hard::VideoSettings::save(application.second, path));
    }
    StagedApplication application({.second_starts = false});
    EXPECT_EQ(application.get_hardware(), &application.first);
}

TEST(Application3DStartup, TheSettingsCommandLineAsksAndOkSavesTheChoiceForThisAndTheNextStart)
{
    const Files starter = {{"starter.ini", "<Starter><dictionary DialogCaption='Video' Adapter='Card'/></Starter>"}};
    // Left by an earlier run.
    std::filesystem::remove(settings_path());
    // The second adapter, then its windowed mode.
    ScriptedChooser chooser({1, 1});
    {
        StagedApplication application({.files = starter, .command_line = "settings", .chooser = &chooser});
        // Each recorded question reads caption / label: choices [current choice]. "Video" and
        // "Card" come from starter.ini; Fullscreen has no entry there and appears under its own
        // name.
        EXPECT_EQ(chooser.questions,
                  (std::vector<std::string>{
                      "Video / Card: Recording on first adapter Recording on second adapter [Recording on first adapter]",
                      std::string("Video / Fullscreen: Yes ") + windowed + " [Yes]"}));
        EXPECT_EQ(application.get_hardware(), &application.second);
        EXPECT_EQ(fullscreen(application.second), windowed);
        EXPECT_TRUE(application.first.get_mode().empty());
    }
    EXPECT_NE(settings_file().find("second adapter"), std::string::npos) << settings_file();
    // Started with neither the command line nor a chooser, so the second device and its windowed
    // mode can only come from the saved file.
    StagedApplication application;
    EXPECT_EQ(application.get_hardware(), &application.second);
    EXPECT_EQ(fullscreen(application.second), windowed);
}

TEST(Application3DStartup, ACancelledChooserKeepsTheSavedSettings)
{
    save_second_windowed();
    const std::string saved = settings_file();
    // The first adapter is picked, then the chooser is cancelled.
    ScriptedChooser chooser({0, std::nullopt});
    StagedApplication application({.command_line = "settings", .chooser = &chooser});
    // Two questions show that the first adapter had really been picked before the cancel. Even so,
    // that half-made choice is dropped: the file keeps its bytes and the saved second device
    // starts.
    EXPECT_EQ(chooser.questions.size(), 2u);
    EXPECT_EQ(settings_file(), saved);
    EXPECT_EQ(application.get_hardware(), &application.second);
    EXPECT_EQ(fullscreen(application.second), windowed);
}

TEST(Application3DStartup, OnlyTheWholeWordSettingsOpensTheChooser)
{
    // With no saved settings the first device is expected, and the file must still be absent or
    // empty after each start.
    std::filesystem::remove(settings_path());
    // Each differs from the bare word by a trailing space, a dash or a word in front.
    for (const char* command_line : {"settings ", "-settings", "a settings"}) {
        SCOPED_TRACE(command_line);
        ScriptedChooser chooser({std::nullopt});
        StagedApplication application({.command_line = command_line, .chooser = &chooser});
        EXPECT_TRUE(chooser.questions.empty());
        EXPECT_EQ(application.get_hardware(), &application.first);
        EXPECT_EQ(settings_file(), "");
    }
}

TEST(Application3DStartup, NoDeviceStartingFailsAndUndoesTheRegistrations)
{
    try {
        StagedApplication application({.first_starts = false, .second_starts = false});
        // FAIL() returns from the test, so the checks after the try block run only once a Gluck
        // has been caught.
        FAIL() << "started";
    } catch (const Gluck& gluck) {
        EXPECT_EQ(gluck.get_where(), String("norv::lib3d::Application::Application"));
        EXPECT_EQ(gluck.get_what(), String("Could not create desired videomode"));
    }
    // The constructor threw, so the application's own destructor never ran; the node types and the
    // devices must have been withdrawn while the exception unwound.
    EXPECT_TRUE(registered().empty());
    EXPECT_TRUE(hard::Manager::get_hardwares().empty());
}

} // namespace
} // namespace norv::lib3d
