/*
 * Drives a MusicPlayer frame by frame and checks what reaches the streaming channel: which pieces
 * are played, at what volume, and when it is stopped. Tests on the fixture ask for pieces with
 * play(), advance time with update() and read the record kept by a fake channel. Requests and
 * volume changes show on the channel only at an update, so the order of these calls matters. The
 * last two tests stand apart: one builds a player with no hardware, the other listens to the
 * output of a mixer.
 */
#include "norv/noise/music_player.h"

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/noise/recording_hardware.h"
#include "norv/noise/scripted_source.h"
#include "norv/noise/sound_rig.h"

namespace norv::noise {
namespace {

using testing_support::RecordingChannel;
using testing_support::RecordingHardware;
using testing_support::samples16;
using testing_support::Wav;

// At this step the fixture's fade of 2.0 seconds takes 120 updates.
constexpr double frame = 1.0 / 60;

class MusicPlayerTest : public testing::Test {
protected:
    MusicPlayerTest()
    {
        // The pieces differ in length because the channel's record of played pieces holds sample
        // counts: 3 means a, 5 means b.
        content.files["a.wav"] = Wav().data(samples16({1, 1, 1})).bytes();
        content.files["b.wav"] = Wav().data(samples16({2, 2, 2, 2, 2})).bytes();
    }

    RecordingChannel& channel() { return *hardware.streaming; }
    // Needs at least one recorded volume, so call it only after an update has set one.
    double volume() { return channel().volumes.back(); }
    // Updates until the channel is stopped; answers how many it took.
    int updates_until_stopped(int most)
    {
        // Counts from the present value, since starting a piece may already have left a stop on
        // record. Running out of updates answers -1.
        const int stops = channel().stops;
        for (int n = 1; n <= most; ++n) {
            player.update(frame);
            if (channel().stops != stops)
                return n;
        }
        return -1;
    }

    testing_support::SoundContent content;
    hard::HardwareManager::Creator list;
    RecordingHardware hardware;
    // Declared last so that the content and the hardware exist when it is built and outlive it;
    // the constructor fails when no hardware is listed.
    MusicPlayer player{2.0};
};

TEST_F(MusicPlayerTest, TheChannelIsA2DStreamThatLoops)
{
    EXPECT_EQ(hardware.streaming_type, Atom("2D"));
    EXPECT_EQ(channel().loop, 1.0);
}

TEST_F(MusicPlayerTest, TheFirstPieceStartsWithinAFrame)
{
    player.play(FilesystemString("a", true));
    player.update(frame);
    EXPECT_EQ(channel().played, std::vector<int>{3});
    EXPECT_EQ(volume(), 1.0);
}

TEST_F(MusicPlayerTest, AnotherPieceFadesTheFirstOutOverTheFadeTime)
{
    player.play(FilesystemString("a", true));
    player.set_volume(0.8);
    player.update(frame);
    player.update(frame);
    player.play(FilesystemString("b", true));
    const std::size_t before = channel().volumes.size();
    const int updates = updates_until_stopped(200);
    // Adding up 1/60 in floating point may leave a tiny rest after 120 steps, which costs one more
    // update.
    EXPECT_GE(updates, 120);
    EXPECT_LE(updates, 121);
    // The level falls linearly: 0.8 / 120 a frame.
    for (std::size_t i = before + 1; i + 1 < channel().volumes.size(); ++i)
        EXPECT_NEAR(channel().volumes[i - 1] - channel().volumes[i], 0.8 / 120, 1e-9) << i;
    // No update has run since the stop, so b must start in the very update that stops a, at the
    // full set volume and without fading in.
    EXPECT_EQ(channel().played, (std::vector<int>{3, 5}));
    EXPECT_EQ(volume(), 0.8);
}

TEST_F(MusicPlayerTest, AnEmptyNameFadesToSilence)
{
    player.play(FilesystemString("a", true));
    player.update(frame);
    player.play(FilesystemString());
    EXPECT_GT(updates_until_stopped(200), 0);
    EXPECT_TRUE(channel().is_finished());
    // Further updates must start nothing: the record keeps its single entry.
    for (int i = 0; i < 10; ++i)
        player.update(frame);
    EXPECT_EQ(channel().played.size(), 1u);
}

TEST_F(MusicPlayerTest, VolumeZeroSilencesWithoutStopping)
{
    player.play(FilesystemString("a", true));
    player.update(frame);
    player.set_volume(0);
    EXPECT_EQ(volume(), 1.0);
    player.update(frame);
    EXPECT_EQ(volume(), 0.0);
    EXPECT_FALSE(channel().is_finished());
    // One stop is already on record once the piece plays; silencing must not add another.
    EXPECT_EQ(channel().stops, 1);
}

TEST_F(MusicPlayerTest, AskingForTheFadingPieceTurnsItBackUp)
{
    player.play(FilesystemString("a", true));
    player.update(frame);
    player.play(FilesystemString("b", true));
    for (int i = 0; i < 60; ++i)
        player.update(frame);
    // 60 of 120 steps bring the level to half. Turning back climbs at the same rate from there,
    // 1/120 an update, so 100 more updates are ample and the level has to hold at exactly 1.0. The
    // single entry in the record shows that a was never restarted.
    EXPECT_NEAR(volume(), 0.5, 1e-9);
    player.play(FilesystemString("a", true));
    player.update(frame);
    EXPECT_NEAR(volume(), 0.5 + 1.0 / 120, 1e-9);
    for (int i = 0; i < 100; ++i)
        player.update(frame);
    EXPECT_EQ(volume(), 1.0);
    EXPECT_EQ(channel().played, std::vector<int>{3});
}

TEST_F(MusicPlayerTest, ThePieceAskedForLastIsTheOneThatStarts)
{
    player.play(FilesystemString("a", true));
    player.update(frame);
    player.play(FilesystemString("b", true));
    for (int i = 0; i < 30; ++i)
        player.update(frame);
    player.play(FilesystemString("missing", true));
    player.update(frame);
    player.play(FilesystemString("b", true));
    updates_until_stopped(200);
    // A request for the missing piece that got through would have left a -1 between the two.
    EXPECT_EQ(channel().played, (std::vector<int>{3, 5}));
}

TEST_F(MusicPlayerTest, APieceThatOpensNothingLeavesSilence)
{
    player.play(FilesystemString("missing", true));
    player.update(frame);
    EXPECT_EQ(channel().played, std::vector<int>{-1});
}

TEST(MusicPlayer, NeedsASoundHardware)
{
    const hard::HardwareManager::Creator list;
    testing_support::expect_gluck([] { MusicPlayer player(2.0); }, "norv::noise::Manager::get_hardware",
                                  "get_hardwares().empty()");
}

// The whole way: a WAV piece on the manual mixer, looping.
TEST(MusicPlayer, PlaysOnTheMixer)
{
    testing_support::SoundRig rig;
    rig.content.files["theme.wav"] = Wav().data(samples16({300, 300, 300, 300})).bytes();
    MusicPlayer player(2.0);
    player.play(FilesystemString("theme", true));
    player.set_volume(0.5);
    player.update(frame);
    const auto out = rig.step(8);
    // The level scales power, not amplitude: half is 10 x log10(0.5) = -3.01 dB, a factor of
    // 0.707, so 300 comes out near 212.
    EXPECT_NEAR(out[0], 300 * std::pow(10.0, -301 / 2000.0), 1);
    EXPECT_EQ(out[2 * 4], 0);
}

} // namespace
} // namespace norv::noise
