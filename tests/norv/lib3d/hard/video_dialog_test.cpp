/*
 * Checks the settings dialog from the command line word that opens it to the saved choice.
 * VideoDialog shows the current device's columns as rows, and a pick changes the selection of the
 * device itself, to which the rows below adapt. A Starter, read from a file, supplies captions,
 * filters and hidden columns. run_settings_chooser puts the questions to a chooser, saves the
 * outcome of a complete run and goes back to the saved settings when a question is cancelled.
 */
#include "norv/lib3d/hard/video_dialog.h"

#include <deque>
#include <fstream>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scripted_chooser.h"
#include "video_fixture.h"

namespace norv::lib3d::hard {
namespace {

class VideoDialogTest : public VideoFixture {
protected:
    // No other row of the table has 640 x 480, so a switch to window mode must change both
    // resolution rows.
    VideoDialogTest() : VideoFixture({windowed, "640", "480", "None"}) {}

    // Writes each shown column as one line with the selected value in brackets, such as
    // "ResolutionX: 1024 800 [1024]", so that a test compares the whole state of the dialog at
    // once.
    Texts rows(const VideoDialog& dialog) const
    {
        Texts result;
        for (std::size_t row = 0; row < dialog.get_shown_columns().size(); ++row) {
            std::string line = text(dialog.get_shown_columns()[row]) + ":";
            for (const String& value : dialog.get_values(row))
                line += " " + text(value);
            result.push_back(line + " [" + text(dialog.get_selected(row)) + "]");
        }
        return result;
    }
};

TEST(VideoDialogCommandLine, OnlyTheWholeWordSettingsOpensTheChooser)
{
    const struct {
        const char* command_line;
        bool opens;
    } cases[] = {
        {"settings", true},   {"settings ", false}, {"-settings", false}, {" settings", false},
        {"Settings", false},  {"setting", false},   {"", false},          {"a settings b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(opens_settings(c.command_line), c.opens) << '"' << c.command_line << '"';
}

TEST_F(VideoDialogTest, WithoutAStarterEveryColumnIsARowAndCaptionsAreTheKeys)
{
    const VideoDialog dialog(Starter{}, {&first, &second});
    EXPECT_EQ(text(dialog.caption("DialogCaption")), "DialogCaption");
    EXPECT_EQ(text(dialog.caption("btnOK")), "btnOK");
    EXPECT_EQ(dialog.get_current(), &first);
    // Each value is listed once, although Yes is in three table rows. ResolutionY offers only 768,
    // because a row shows just the values that go with the selections above it.
    EXPECT_EQ(rows(dialog), (Texts{"Fullscreen: Yes " + windowed + " [Yes]", "ResolutionX: 1024 800 [1024]",
                                   "ResolutionY: 768 [768]", "Antialiasing: None [None]"}));
}

TEST_F(VideoDialogTest, ChoosingARowRefillsTheRowsBelowWithCompatibleValues)
{
    VideoDialog dialog(Starter{}, {&first, &second});
    // Row 1, value 1 is ResolutionX 800. The row above stays as it is, and as two table rows have
    // Yes, 800 and 600, Antialiasing now offers both None and 2x.
    dialog.select_value(1, 1);
    EXPECT_EQ(rows(dialog), (Texts{"Fullscreen: Yes " + windowed + " [Yes]", "ResolutionX: 1024 800 [800]",
                                   "ResolutionY: 600 [600]", "Antialiasing: None 2x [None]"}));
    // A single table row has window mode, so the 800 chosen before gives way to 640 and each lower
    // row is left with one value.
    dialog.select_value(0, 1);
    EXPECT_EQ(rows(dialog), (Texts{"Fullscreen: Yes " + windowed + " [" + windowed + "]",
                                   "ResolutionX: 640 [640]", "ResolutionY: 480 [480]", "Antialiasing: None [None]"}));
    EXPECT_EQ(selected(first), (Texts{windowed, "640", "480", "None"}));
    EXPECT_EQ(selected(second), (Texts{"Yes", "1024", "768", "None"}));

    // Out of range is an empty selection: nothing changes.
    dialog.select_value(0, 7);
    dialog.select_value(9, 0);
    dialog.select_adapter(2);
    EXPECT_EQ(selected(first), (Texts{windowed, "640", "480", "None"}));
    EXPECT_EQ(dialog.get_current(), &first);
}

TEST_F(VideoDialogTest, StarterCaptionsFiltersAndHides)
{
    const struct {
        const char* name;
        // The three maps are, in order, the dictionary, the filter and the hide. A filter value
        // may list alternatives: "800|640" allows both widths, but 640 exists only in window mode,
        // so together with Fullscreen=Yes just 800 remains.
        Starter starter;
        Texts rows;
    } cases[] = {
        {"a hide keeps the value and drops the row",
         Starter{{}, {}, {{"Antialiasing", "None"}}},
         {"Fullscreen: Yes " + windowed + " [Yes]", "ResolutionX: 1024 800 [1024]", "ResolutionY: 768 [768]"}},
        {"a filter narrows the values",
         Starter{{}, {{"Fullscreen", "Yes"}, {"ResolutionX", "800|640"}}, {}},
         {"Fullscreen: Yes [Yes]", "ResolutionX: 800 [800]", "ResolutionY: 600 [600]",
          "Antialiasing: None 2x [None]"}},
        {"a filter of a missing column changes nothing",
         Starter{{}, {{"Refresh", "60"}}, {}},
         {"Fullscreen: Yes " + windowed + " [Yes]", "ResolutionX: 1024 800 [1024]", "ResolutionY: 768 [768]",
          "Antialiasing: None [None]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new device for each case, because filters cut down the device's own table and would
        // carry over into the next case.
        recording::Hardware device{"filtered adapter"};
        fill(device);
        // The filters work on the devices, so they run before the dialog is built from them.
        apply_starter_filters(c.starter, {&device, &second});
        const VideoDialog dialog(c.starter, {&device, &second});
        EXPECT_EQ(rows(dialog), c.rows);
        EXPECT_EQ(second.get_rows().size(), 4u) << "only the first device is filtered";
    }
}

TEST_F(VideoDialogTest, TheStarterFileKeepsWhatWasReadBeforeAFault)
{
    // Elements are read in order up to the first fault. In "an unknown element" the filter before
    // it stays and the hide after it is never reached; in "cut short" the filter lacks its closing
    // quote and adds nothing.
    const struct {
        const char* name;
        const char* content;
        Texts dictionary;
        Texts filter;
        Texts hide;
    } cases[] = {
        {"a whole file",
         "<Starter><dictionary DialogCaption=\"Video\" btnOK=\"Go\"/>"
         "<filter ResolutionX=\"800|640\"/><hide Antialiasing=\"None\"/></Starter>",
         {"DialogCaption=Video", "btnOK=Go"}, {"ResolutionX=800|640"}, {"Antialiasing=None"}},
        {"no file", nullptr, {}, {}, {}},
        {"another root", "<Settings><dictionary a=\"b\"/></Settings>", {}, {}, {}},
        {"an unknown element", "<Starter><filter A=\"1\"/><show B=\"2\"/><hide C=\"3\"/></Starter>", {}, {"A=1"}, {}},
        {"a child of an entry", "<Starter><hide C=\"3\"><x/></hide><filter A=\"1\"/></Starter>", {}, {}, {"C=3"}},
        {"cut short", "<Starter><dictionary a=\"b\"/><filter A=\"1", {"a=b"}, {}, {}},
        {"garbage", "\x01\xff<<\x00", {}, {}, {}},
    };
    const std::filesystem::path file = folder() / "starter.ini";
    std::filesystem::create_directories(folder());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, so that a case with null content really finds none.
        std::filesystem::remove(file);
        if (c.content != nullptr)
            std::ofstream(file, std::ios::binary) << c.content;
        const Starter starter = load_starter(FilesystemString(file.string().c_str(), false));
        // A map is walked in key order, so the expected entries stand in that order too, not in
        // the order of the file.
        auto entries = [](const std::map<String, String>& map) {
            Texts result;
            for (const auto& [key, value] : map)
                result.push_back(text(key) + "=" + text(value));
            return result;
        };
        EXPECT_EQ(entries(starter.dictionary), c.dictionary);
        EXPECT_EQ(entries(starter.filter), c.filter);
        EXPECT_EQ(entries(starter.hide), c.hide);
    }
}

TEST_F(VideoDialogTest, TheChooserAsksTheAdapterThenEveryRowWithAChoice)
{
    const Starter starter{{{"DialogCaption", "Video"}, {"Adapter", "Card"}, {"ResolutionX", "Width"}}, {}, {}};
    // The answers pick the second adapter, keep Yes, take width 800 and take 2x. ResolutionY is
    // not asked, since 800 leaves 600 as its only value.
    ScriptedChooser chooser({1, 0, 1, 1});
    EXPECT_EQ(run_settings_chooser(starter, chooser, path), &second);
    EXPECT_EQ(chooser.questions,
              (Texts{"Video / Card: Recording on first adapter Recording on second adapter [Recording on first adapter]",
                     "Video / Fullscreen: Yes " + windowed + " [Yes]", "Video / Width: 1024 800 [1024]",
                     "Video / Antialiasing: None 2x [None]"}));
    EXPECT_EQ(selected(second), (Texts{"Yes", "800", "600", "2x"}));

    // The next start honours the saved choice.
    ASSERT_TRUE(second.set_attribute("ResolutionX", "1024"));
    EXPECT_EQ(VideoSettings::load(path), &second);
    EXPECT_EQ(selected(second), (Texts{"Yes", "800", "600", "2x"}));
}

TEST_F(VideoDialogTest, CancelWritesNothingAndReadsTheSavedSettingsAgain)
{
    // Cancels at the first, second and third question in turn; the zeros before it pick the first
    // value each time. No file exists yet, so there is nothing to go back to and the result is
    // null.
    for (std::size_t questions = 0; questions < 3; ++questions) {
        SCOPED_TRACE(questions);
        std::deque<std::optional<std::size_t>> answers(questions, std::size_t{0});
        answers.push_back(std::nullopt);
        ScriptedChooser chooser(answers);
        EXPECT_EQ(run_settings_chooser(Starter{}, chooser, path), nullptr);
        EXPECT_FALSE(std::filesystem::exists(folder() / "videosettings.ini"));
    }

    ASSERT_TRUE(second.set_attribute("ResolutionX", "800"));
    ASSERT_TRUE(VideoSettings::save(second, path));
    // Leaves the saved row after saving, so that the 800 x 600 found below can only come from
    // reading the file again.
    ASSERT_TRUE(second.set_attribute("Fullscreen", windowed.c_str()));
    ScriptedChooser chooser({std::nullopt});
    EXPECT_EQ(run_settings_chooser(Starter{}, chooser, path), &second);
    EXPECT_EQ(selected(second), (Texts{"Yes", "800", "600", "None"}));
}

} // namespace
} // namespace norv::lib3d::hard
