// The frame step's realisation of pending pictures: the budget every pump
// shares, the loading phase that lasting work turns into, with its progress
// and pauses, and the peak of pending work the game reads.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "application_stage.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/pictureformat/picture_files.h"

namespace norv::lib3d {
namespace {

using testing_support::Files;
using testing_support::gate;
using testing_support::StagedApplication;
using testing_support::Texts;

Files pictures(int count)
{
    Files files;
    for (int i = 0; i < count; ++i)
        files["p" + std::to_string(i) + ".bmp"] =
            norv::testing_support::bmp_picture(2, 2, [](int, int) { return 0xFF336699u; });
    return files;
}

// Handles on the pictures, each asked for its device texture so that it
// waits for the pumps.
class Pending {
public:
    Pending(StagedApplication& application, int count)
    {
        for (int i = 0; i < count; ++i) {
            handles.push_back(std::make_unique<material::TextureHandle>(
                FilesystemString(("p" + std::to_string(i)).c_str(), true), false));
            TextureSlot slot;
            handles.back()->get_hardware_texture(application.get_hardware(), slot);
        }
    }
    std::vector<std::unique_ptr<material::TextureHandle>> handles;
};

// Frames of the given length until the pumps find nothing pending.
void run_until_realised(StagedApplication& application, int frame_ms = 100)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "realisation never ends";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        application.ticks += frame_ms;
        application.update(frame_ms / 1000.0);
    } while (application.get_peak_pending() != 0);
}

class FrameStepTest : public ::testing::Test {
protected:
    ~FrameStepTest() override { gate().open(); }
};

TEST_F(FrameStepTest, WorkThatEndsBeforeTheThresholdShowsNoLoadingPhase)
{
    StagedApplication application({.files = pictures(3)});
    gate().close();
    Pending pending(application, 3);
    application.update(0.1);
    EXPECT_EQ(application.get_peak_pending(), 3);
    application.ticks += 900;
    application.update(0.1);
    EXPECT_FALSE(application.is_loading());
    gate().open();
    run_until_realised(application, 0);
    EXPECT_TRUE(application.hooks.empty());
    EXPECT_TRUE(application.pauses.empty());
}

TEST_F(FrameStepTest, WorkLastingPastTheThresholdShowsALoadingPhase)
{
    StagedApplication application({.files = pictures(3)});
    gate().close();
    Pending pending(application, 3);
    application.update(0.1);
    application.ticks += 1001;
    application.update(0.1);
    EXPECT_TRUE(application.is_loading());
    EXPECT_EQ(application.hooks, (Texts{"begin", "progress 0.000000"}));
    gate().open();
    run_until_realised(application);
    EXPECT_FALSE(application.is_loading());
    // The last report is the whole, and the phase ends in the same frame.
    ASSERT_GE(application.hooks.size(), 4u);
    EXPECT_EQ(application.hooks[application.hooks.size() - 2], "progress 1.000000");
    EXPECT_EQ(application.hooks.back(), "end");
    for (std::uint32_t pause : application.pauses)
        EXPECT_EQ(pause, 20u);
    EXPECT_EQ(application.pauses.size(), application.hooks.size() - 2);
}

TEST_F(FrameStepTest, ASpentBudgetStillRealisesOneEntryAFrame)
{
    StagedApplication application({.files = pictures(3)});
    Pending pending(application, 3);
    // Two seconds at every reading: the first load of a frame spends the
    // budget, and the work soon counts as a loading phase.
    application.step_per_reading = 2000;
    run_until_realised(application);
    // The progress climbs by one entry at a time.
    Texts climb;
    for (const std::string& hook : application.hooks) {
        if (hook.rfind("progress", 0) == 0 && (climb.empty() || climb.back() != hook))
            climb.push_back(hook);
    }
    EXPECT_EQ(climb, (Texts{"progress 0.000000", "progress 0.333333", "progress 0.666667", "progress 1.000000"}));
}

} // namespace
} // namespace norv::lib3d
