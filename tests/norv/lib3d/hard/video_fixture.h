/*
 * Prepares what the dialog and settings tests share. The constructor fills both devices, registers
 * them with the Manager and deletes what an earlier run left in the test's folder; the destructor
 * takes the devices off again. Folder and settings path both follow from the name of the running
 * test.
 */
#pragma once
// Two recording devices with the same small table of video modes, and a
// settings folder per test (ctest runs the tests side by side).

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/hard/video_settings.h"
#include "norv/resource/resource_manager.h"
#include "plain_text.h"

namespace norv::lib3d::hard {

using Texts = std::vector<std::string>;

// A settings test also spells this text out inside a file, so the two must stay the same.
inline const std::string windowed = "No (Window mode)";

class VideoFixture : public ::testing::Test {
protected:
    // The windowed mode is the last row; `windowed_row` gives its resolution.
    explicit VideoFixture(Texts windowed_row) : windowed_row_(std::move(windowed_row))
    {
        // The members are complete before this body runs, so the Manager already exists when the
        // devices register.
        for (recording::Hardware* device : {&first, &second}) {
            fill(*device);
            Manager::add_hardware(device);
        }
        std::filesystem::remove_all(folder());
    }
    ~VideoFixture() override
    {
        // The devices are members and die after this body, so they leave the Manager while they
        // are still alive.
        for (recording::Hardware* device : {&first, &second})
            Manager::remove_hardware(device);
    }

    void fill(recording::Hardware& device) const
    {
        device.set_attribute_names({"Fullscreen", "ResolutionX", "ResolutionY", "Antialiasing"},
                                   {"Yes", "1024", "768", "None"});
        // Only 800 x 600 comes with two antialiasing values, which makes it the one resolution
        // with a choice in the last column.
        const std::vector<Texts> rows = {{"Yes", "1024", "768", "None"},
                                         {"Yes", "800", "600", "None"},
                                         {"Yes", "800", "600", "2x"},
                                         windowed_row_};
        for (const Texts& row : rows)
            device.add_attribute_table_row({row[0].c_str(), row[1].c_str(), row[2].c_str(), row[3].c_str()});
    }

    static std::string application()
    {
        // Works only while a test runs; outside one, current_test_info is null.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(test->test_suite_name()) + test->name();
    }
    static std::filesystem::path folder()
    {
        std::string name = application();
        // Lowered because the settings path has its folder in lower case. The unsigned char keeps
        // tolower defined for bytes above 127.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        // XDG_DATA_HOME must be set, as a path cannot be made from a null pointer.
        return std::filesystem::path(std::getenv("XDG_DATA_HOME")) / name;
    }
    static Texts selected(const recording::Hardware& device)
    {
        // The device must have a selected row, since its number is used as the index.
        Texts row;
        for (const String& value : device.get_rows()[static_cast<std::size_t>(device.get_selected_row())])
            row.push_back(text(value));
        return row;
    }

    Texts windowed_row_;
    // The two creators stand before the devices, so they are built first and destroyed last.
    resource::Creator resources;
    Manager::Creator devices;
    recording::Hardware first{"first adapter"};
    recording::Hardware second{"second adapter"};
    const FilesystemString path = VideoSettings::get_path(application().c_str());
};

} // namespace norv::lib3d::hard
