// Streaming channels: a five-second ring refilled from a queue of sources,
// through the manual mixer. With the volume at 1 the mix is the ring as it
// plays.

#include <gtest/gtest.h>

#include "hard/directx8/channel_streaming.h"
#include "norv/noise/scripted_source.h"
#include "norv/noise/sound_rig.h"

namespace norv::noise {
namespace {

using hard::directx8::ChannelStreaming;
using testing_support::ramp;
using testing_support::ScriptedSource;

// Five seconds at 22050 frames a second.
constexpr int ring_frames = 110250;
// A quarter of the ring is 27562.5 frames, rounded up to a whole frame.
constexpr int quarter_frames = 27563;

class StreamingChannel : public testing::Test {
protected:
    // The members are initialised in the order they are declared: the rig first, then the channel
    // made by its hardware, then the reference into that channel. Reordering them would break
    // construction, and destruction relies on the reverse order.
    StreamingChannel()
        : rep(rig.hardware().create_streaming_channel("2D")), channel(static_cast<ChannelStreaming&>(*rep))
    {
    }

    // The left side of `frames` frames, mixed in frame steps of `step`.
    std::vector<std::int16_t> play_for(int frames, int step = 1000)
    {
        // Refills happen in the updates that follow each step, so a step must stay well below the
        // ring's length or old frames would be heard again. The last step is cut to land exactly
        // on the requested count.
        std::vector<std::int16_t> left;
        for (int done = 0; done < frames; done += step) {
            const auto out = rig.step(std::min(step, frames - done));
            for (std::size_t i = 0; i < out.size(); i += 2)
                left.push_back(out[i]);
        }
        return left;
    }

    static std::vector<std::int16_t> slice(const std::vector<std::int16_t>& samples, std::size_t first,
                                           std::size_t count)
    {
        // No bounds are checked, so first + count must not exceed the samples heard.
        return {samples.begin() + static_cast<std::ptrdiff_t>(first),
                samples.begin() + static_cast<std::ptrdiff_t>(first + count)};
    }

    testing_support::SoundRig rig;
    std::unique_ptr<hard::ChannelRep> rep;
    ChannelStreaming& channel;
};

TEST_F(StreamingChannel, QueuedSourcesFollowEachOtherWithoutAGap)
{
    // Longer than the ring, so the join falls in a refill and not in the first fill. The first
    // ramp ends on 1 and the second begins at 20001, so a lost or repeated frame at the join would
    // show.
    const auto first = ramp(150000);
    const auto second = ramp(5000, 20000);
    channel.change_attribute("Loop", 0.0);
    channel.play(std::make_unique<ScriptedSource>(first));
    channel.play(std::make_unique<ScriptedSource>(second));
    const auto heard = play_for(160000);
    EXPECT_EQ(slice(heard, 0, 150000), first);
    EXPECT_EQ(slice(heard, 150000, 5000), second);
    EXPECT_EQ(slice(heard, 155000, 5000), std::vector<std::int16_t>(5000, 0));
}

TEST_F(StreamingChannel, ALoopedSourceStartsAgainAfterTheRestOfItsSpan)
{
    const auto sound = ramp(1000);
    channel.play(std::make_unique<ScriptedSource>(sound));
    const auto heard = play_for(ring_frames + 2000);
    EXPECT_EQ(slice(heard, 0, 1000), sound);
    // The sound does not repeat directly after its end: the rest of the span being filled stays
    // silent, and the source starts again only at the next fill.
    EXPECT_EQ(slice(heard, 1000, ring_frames - 1000), std::vector<std::int16_t>(ring_frames - 1000, 0));
    // The span refilled after the first quarter starts with the sound again.
    EXPECT_EQ(slice(heard, ring_frames, 1000), sound);
    EXPECT_EQ(heard[ring_frames + 1000], 0);
    EXPECT_FALSE(channel.is_finished());
}

TEST_F(StreamingChannel, NoRefillBeforeAQuarterOfTheRingHasPlayed)
{
    channel.play(std::make_unique<ScriptedSource>(ramp(300000)));
    // The first fill writes the whole ring, so the position has wrapped to 0.
    EXPECT_EQ(channel.get_fill_position(), 0u);
    play_for(quarter_frames - 1, quarter_frames);
    EXPECT_EQ(channel.get_fill_position(), 0u);
    play_for(1);
    // The position is in bytes, at 4 for a stereo 16-bit frame. The refill comes with the frame
    // that completes the quarter, and not one frame before.
    EXPECT_EQ(channel.get_fill_position(), quarter_frames * 4u);
    play_for(quarter_frames - 1, quarter_frames);
    EXPECT_EQ(channel.get_fill_position(), quarter_frames * 4u);
}

struct SilenceCase {
    int sound_frames;
    bool finished_after_first_refill;
};

class Silence : public StreamingChannel, public testing::WithParamInterface<SilenceCase> {};

// The first fill writes the sound and then silence to the end of the ring;
// the first refill writes a quarter ring of silence.
TEST_P(Silence, AChannelEndsOnceAWholeRingOfSilenceIsWritten)
{
    channel.change_attribute("Loop", 0.0);
    channel.play(std::make_unique<ScriptedSource>(ramp(GetParam().sound_frames)));
    play_for(quarter_frames - 1, quarter_frames);
    EXPECT_FALSE(channel.is_finished());
    play_for(1);
    // With a sound of 27563 frames the first fill leaves 82687 frames of silence, and the refill
    // adds 27563 to reach exactly 110250, a whole ring. One more frame of sound leaves the silence
    // one frame short, so the channel goes on to a later refill.
    EXPECT_EQ(channel.is_finished(), GetParam().finished_after_first_refill);
    play_for(2 * ring_frames, quarter_frames);
    EXPECT_TRUE(channel.is_finished());
}

INSTANTIATE_TEST_SUITE_P(Table, Silence,
                         testing::Values(SilenceCase{quarter_frames, true}, SilenceCase{quarter_frames + 1, false},
                                         SilenceCase{1, true}));

TEST_F(StreamingChannel, StopDropsTheQueueAndPlayStartsAfresh)
{
    int deleted = 0;
    for (int i = 0; i < 3; ++i)
        channel.play(std::make_unique<ScriptedSource>(ramp(100000), &deleted));
    play_for(5000);
    channel.stop();
    // Stopping deletes the source being played as well as the two still waiting.
    EXPECT_EQ(deleted, 3);
    EXPECT_TRUE(channel.is_finished());
    EXPECT_EQ(play_for(10), std::vector<std::int16_t>(10, 0));
    const auto sound = ramp(100, 7);
    channel.play(std::make_unique<ScriptedSource>(sound));
    // The new sound is written from the start of the ring and heard from its first sample, with
    // nothing left over from before the stop.
    EXPECT_EQ(channel.get_fill_position(), 0u);
    EXPECT_EQ(play_for(100), sound);
}

TEST_F(StreamingChannel, TheFirstSourcesRateSetsTheRingsFrequency)
{
    channel.play(std::make_unique<ScriptedSource>(ramp(1000), nullptr, 44100));
    const auto heard = play_for(4);
    // At 44100 Hz the ring advances two frames for every output frame at 22050 Hz, so every second
    // value of the ramp 2, 3, 4, ... is heard.
    EXPECT_EQ(heard, (std::vector<std::int16_t>{2, 4, 6, 8}));
}

TEST_F(StreamingChannel, NothingToPlayIsIgnored)
{
    channel.play(nullptr);
    EXPECT_TRUE(channel.is_finished());
}

TEST(StreamingChannelAfterItsHardware, KeepsOnlyItsQueue)
{
    int deleted = 0;
    std::unique_ptr<hard::ChannelRep> rep;
    {
        const testing_support::SoundCreators creators(std::make_unique<platform::dsound::ManualDirectSound>());
        rep = hard::directx8::Creator::get_hardware()->create_streaming_channel("2D");
        rep->play(std::make_unique<ScriptedSource>(ramp(1000), &deleted));
        EXPECT_FALSE(rep->is_finished());
    }
    // The hardware is gone while the channel lives on: it reports itself finished, still accepts
    // sources and attributes, and both sources are deleted by the time it is destroyed.
    EXPECT_TRUE(rep->is_finished());
    rep->play(std::make_unique<ScriptedSource>(ramp(1000), &deleted));
    rep->change_attribute("Volume", 0.5);
    rep.reset();
    EXPECT_EQ(deleted, 2);
}

} // namespace
} // namespace norv::noise
