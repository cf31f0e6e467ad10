/*
 * Checks how the manager picks the current hardware and how long it keeps a channel its owner has
 * deleted. Creator objects set up the manager and the hardware for as long as they live, so each
 * test holds them, directly or through the sound rig, while it makes its calls. The later tests
 * play a short sound through the rig, where a step renders a number of frames and returns them as
 * interleaved stereo samples. The count of immortal channels then shows when a deleted one is
 * really gone.
 */
#include "norv/noise/manager.h"

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/noise/hard/null/hardware.h"
#include "norv/noise/sound_rig.h"

namespace norv::noise {
namespace {

using testing_support::expect_gluck;
using testing_support::samples16;
using testing_support::Wav;

// Virtual bases are built in the order listed, so the hardware manager's creator is up before the
// null hardware's creator and goes after it.
class SilentCreators : public virtual hard::HardwareManager::Creator,
                       public virtual Manager::Creator,
                       public virtual hard::null::Creator {};

TEST(Manager, TheSilentHardwareMakesChannelsThatFinishAtOnce)
{
    const SilentCreators creators;
    EXPECT_EQ(Manager::get_hardware()->get_name(), "null");
    // No sound content is set up here, and the silent hardware still returns a channel, so callers
    // need no special case for null.
    const auto channel = Manager::create_immortal_static_channel("2D", FilesystemString("no/such/sound", true));
    EXPECT_TRUE(channel->is_finished());
    channel->play();
    EXPECT_TRUE(channel->is_finished());
    // Attributes are refused on the channel and on the hardware alike, unlike playing, which is
    // accepted and does nothing audible.
    EXPECT_FALSE(channel->change_attribute("Volume", 0.5));
    double volume = 0;
    EXPECT_FALSE(channel->get_attribute("Volume", volume));
    EXPECT_FALSE(Manager::get_hardware()->change_attribute("GlobalVolume", 0.5));
}

TEST(Manager, WithoutHardwareThereIsNoChannel)
{
    // The list of hardware exists but stays empty, so the calls below fail on their own check for
    // that.
    const hard::HardwareManager::Creator list;
    const Manager::Creator manager;
    expect_gluck([] { Manager::get_hardware(); }, "norv::noise::Manager::get_hardware", "get_hardwares().empty()");
    expect_gluck([] { Manager::create_immortal_static_channel("2D", FilesystemString("x", true)); },
                 "norv::noise::Manager::create_immortal_static_channel", "get_hardwares().empty()");
}

TEST(Manager, CreatorsAreSingletons)
{
    const SilentCreators creators;
    // The first set of creators is still alive, which is what makes a second one an error.
    expect_gluck([] { const Manager::Creator second; }, "norv::noise::Manager::Creator::Creator",
                 "immortal_channels already exists");
    expect_gluck([] { const hard::null::Creator second; }, "norv::noise::hard::null::Creator::Creator",
                 "hardware already exists");
}

TEST(Manager, TheLastHardwareRegisteredIsCurrent)
{
    testing_support::SoundRig rig;
    EXPECT_EQ(Manager::get_hardware()->get_name(), "directx8");
    // The null hardware was registered first and stays at the front of the list; the one added
    // after it became current.
    EXPECT_EQ(hard::HardwareManager::get_hardwares().front()->get_name(), "null");
}

class ImmortalChannels : public testing::Test {
protected:
    ImmortalChannels()
    {
        // A thousand frames of one constant value, so any sample read back tells sound (5000) from
        // silence (0).
        rig.content.files["click.wav"] = Wav().data(samples16(std::vector<int>(1000, 5000))).bytes();
    }

    std::unique_ptr<Channel> click()
    {
        return Manager::create_immortal_static_channel("2D", FilesystemString("click", true));
    }

    testing_support::SoundRig rig;
};

TEST_F(ImmortalChannels, ADeletedChannelPlaysOutThenGoes)
{
    auto channel = click();
    channel->change_attribute("Loop", 0.0);
    channel->play();
    rig.step(100);
    channel.reset();
    EXPECT_EQ(Manager::count_immortal_channels(), 1u);
    // 100 + 899 frames make 999, one short of the end. Index 2 * 898 is the first sample of the
    // last frame in this step.
    EXPECT_EQ(rig.step(899)[2 * 898], 5000);
    EXPECT_EQ(Manager::count_immortal_channels(), 1u);
    // The update after its last frame deletes it.
    EXPECT_EQ(rig.step(1)[0], 5000);
    EXPECT_EQ(Manager::count_immortal_channels(), 0u);
    EXPECT_EQ(rig.step(1)[0], 0);
}

TEST_F(ImmortalChannels, AFinishedChannelGoesAtOnce)
{
    auto channel = click();
    channel->change_attribute("Loop", 0.0);
    channel->play();
    rig.step(1000);
    // The sound has already ended, so nothing is left to play and the channel goes without another
    // step.
    channel.reset();
    EXPECT_EQ(Manager::count_immortal_channels(), 0u);
}

TEST_F(ImmortalChannels, ALoopingChannelDeletedWhilePlayingEnds)
{
    // Loop is left alone here: channels repeat by default, which is why the tests above set it to
    // 0 first.
    auto channel = click();
    channel->play();
    // Halfway through the second pass of 1000 frames.
    rig.step(1500);
    EXPECT_FALSE(channel->is_finished());
    channel.reset();
    EXPECT_EQ(Manager::count_immortal_channels(), 1u);
    // It finishes the pass under way, at frame 2000.
    EXPECT_EQ(rig.step(499)[2 * 498], 5000);
    // The step covers frames 2000 and 2001. The first is the last of the pass; the second is
    // silent, where a channel still looping would have started over.
    const auto out = rig.step(2);
    EXPECT_EQ(out[0], 5000);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(Manager::count_immortal_channels(), 0u);
}

} // namespace
} // namespace norv::noise
