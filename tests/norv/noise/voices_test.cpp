// "3D" static channels: virtual voices of which the nearest twelve hold
// buffers.

#include <cmath>

#include <gtest/gtest.h>

#include "hard/directx8/channel_static.h"
#include "norv/noise/sound_rig.h"

namespace norv::noise {
namespace {

using hard::directx8::ChannelStatic;
using testing_support::samples16;
using testing_support::Wav;

class Voices : public testing::Test {
protected:
    Voices()
    {
        rig.content.files["hum.wav"] = Wav().data(samples16(std::vector<int>(22050, 100))).bytes();
        rig.content.files["blip.wav"] = Wav().data(samples16(std::vector<int>(441, 100))).bytes();
    }

    ChannelStatic& voice(const char* sound, float distance)
    {
        reps.push_back(rig.hardware().create_static_channel("3D", FilesystemString(sound, true)));
        auto& rep = static_cast<ChannelStatic&>(*reps.back());
        rep.change_attribute("Position", math::Vector3<float>{0, 0, distance});
        return rep;
    }

    testing_support::SoundRig rig;
    std::vector<std::unique_ptr<hard::ChannelRep>> reps;
};

TEST_F(Voices, TheTwelveNearestHoldBuffers)
{
    std::vector<ChannelStatic*> voices;
    // The nearest one is short and ends first.
    voices.push_back(&voice("blip", 1));
    for (int distance = 2; distance <= 13; ++distance)
        voices.push_back(&voice("hum", static_cast<float>(distance)));
    for (ChannelStatic* v : voices) {
        v->change_attribute("Loop", 0.0);
        v->play(nullptr);
    }
    // A voice gets its buffer at the next update.
    EXPECT_FALSE(voices[0]->holds_buffer());
    rig.step(0);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(voices[static_cast<std::size_t>(i)]->holds_buffer()) << i;
    EXPECT_FALSE(voices[12]->holds_buffer());
    EXPECT_GT(voices[0]->get_priority(), voices[1]->get_priority());

    // The thirteenth counts silently; when the nearest ends it takes over
    // where it would be.
    rig.step(441);
    EXPECT_TRUE(voices[0]->is_finished());
    EXPECT_TRUE(voices[12]->holds_buffer());
    EXPECT_EQ(voices[12]->get_play_position(), 441u * 2);
    EXPECT_FALSE(voices[12]->is_finished());
}

TEST_F(Voices, AVoiceMovingAwayGivesItsBufferUp)
{
    std::vector<ChannelStatic*> voices;
    for (int distance = 1; distance <= 13; ++distance) {
        voices.push_back(&voice("hum", static_cast<float>(distance)));
        voices.back()->play(nullptr);
    }
    rig.step(100);
    voices[0]->change_attribute("Position", math::Vector3<float>{0, 0, 50});
    rig.step(100);
    EXPECT_FALSE(voices[0]->holds_buffer());
    EXPECT_TRUE(voices[12]->holds_buffer());
    // It keeps its place while silent.
    EXPECT_EQ(voices[0]->get_play_position(), 200u * 2);
    rig.step(100);
    EXPECT_EQ(voices[0]->get_play_position(), 300u * 2);
}

TEST_F(Voices, AVirtualVoiceWithoutLoopEndsUnheard)
{
    for (int distance = 1; distance <= 12; ++distance)
        voice("hum", static_cast<float>(distance)).play(nullptr);
    ChannelStatic& far = voice("blip", 20);
    far.change_attribute("Loop", 0.0);
    far.play(nullptr);
    rig.step(440);
    EXPECT_FALSE(far.is_finished());
    rig.step(1);
    EXPECT_TRUE(far.is_finished());
    EXPECT_FALSE(far.holds_buffer());
}

TEST_F(Voices, AVirtualVoiceWithLoopWrapsItsCursor)
{
    for (int distance = 1; distance <= 12; ++distance)
        voice("hum", static_cast<float>(distance)).play(nullptr);
    ChannelStatic& far = voice("blip", 20);
    far.play(nullptr);
    rig.step(500);
    EXPECT_FALSE(far.is_finished());
    EXPECT_EQ(far.get_play_position(), (500u - 441u) * 2);
}

// A minimum distance of 0 or less must not make the priority NaN, which
// would leave the ranking undefined.
TEST_F(Voices, MinimumDistancesOfZeroOrLessRankAsTheNearest)
{
    std::vector<ChannelStatic*> voices;
    for (int distance = 1; distance <= 13; ++distance) {
        voices.push_back(&voice("hum", static_cast<float>(distance)));
        voices.back()->play(nullptr);
    }
    voices[0]->change_attribute("MinDistance", 0.0);
    voices[1]->change_attribute("MinDistance", -5.0);
    rig.step(1);
    for (ChannelStatic* v : voices)
        EXPECT_FALSE(std::isnan(v->get_priority()));
    // Such a voice is heard at no distance, so it ranks last.
    EXPECT_EQ(voices[0]->get_priority(), 0.0);
    EXPECT_EQ(voices[1]->get_priority(), 0.0);
    EXPECT_TRUE(voices[12]->holds_buffer());
    EXPECT_TRUE(voices[0]->holds_buffer());
    EXPECT_FALSE(voices[1]->holds_buffer());
}

// Channels come and go in constant time, however many there are.
TEST_F(Voices, AHundredThousandVoicesComeAndGo)
{
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i)
        voice("hum", static_cast<float>(count - i)).play(nullptr);
    rig.step(1);
    EXPECT_TRUE(static_cast<ChannelStatic&>(*reps.back()).holds_buffer());
    EXPECT_FALSE(static_cast<ChannelStatic&>(*reps.front()).holds_buffer());
    reps.clear();
    rig.step(1);
}

TEST_F(Voices, TheListenerMovesWithTheHardwaresPosition)
{
    ChannelStatic& near = voice("hum", 4);
    near.play(nullptr);
    rig.step(1);
    EXPECT_EQ(rig.step(1)[0], 25);
    rig.hardware().change_attribute("Position", math::Vector3<float>{0, 0, 2});
    rig.step(1);
    EXPECT_EQ(rig.step(1)[0], 50);
}

} // namespace
} // namespace norv::noise
