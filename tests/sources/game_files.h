#pragma once
// A test's own program folder: game files written into a fresh temporary
// folder are found as the game finds its content.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/core/path_macros.h"
#include "norv/core/temp_folder.h"
#include "norv/resource/resource_manager.h"
#include "quobble/app/resource_configuration.h"

class GameFiles : public ::testing::Test {
protected:
    ~GameFiles() override { norv::PathMacros::set_app_folder(norv::String()); }

    void Write(const std::string& name, const std::string& text) const { app_.write(name, text); }
    void Remove(const std::string& name) const { std::filesystem::remove(app_ / name); }

    norv::testing_support::TempFolder app_;
    // Before the resources, which take the folder when they are made.
    const bool app_folder_set_ = (norv::PathMacros::set_app_folder(norv::String(app_.path().c_str())), true);
    norv::logs::Creator log_{"test"};
    norv::resource::Creator resources_{ResourceConfiguration};
};

// Checks that a call fails with norv::GluckBadResource carrying the texts.
template <class Call>
void ExpectBadResource(Call&& call, const std::string& where, const std::string& what, const std::string& resource)
{
    try {
        call();
        ADD_FAILURE() << "no norv::GluckBadResource was thrown; expected " << where << ": " << what;
    } catch (const norv::GluckBadResource& gluck) {
        EXPECT_EQ(std::string(gluck.get_where().begin(), gluck.get_where().end()), where);
        EXPECT_EQ(std::string(gluck.get_what().begin(), gluck.get_what().end()), what);
        const norv::String& name = gluck.get_resource().get_text();
        EXPECT_EQ(std::string(name.begin(), name.end()), resource);
    }
}
