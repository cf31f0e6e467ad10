/*
 * Checks the software mix by rendering a few stereo frames and comparing them with values worked
 * out by hand. A test makes a buffer through the fixture, sets its gain, frequency or position,
 * plays it and pulls frames with render, which goes on where the previous call stopped. A Mix
 * alternates left and right, so index 0 is the first left sample and index 1 the first right one.
 * Tests with 3-D voices build on PrimaryTest, which adds a primary buffer and its listener. A
 * setting changed between two renders shows in the next one, so the order of calls matters.
 */
#include <cmath>
#include <ostream>
#include <string>

#include "direct_sound_fixture.h"

namespace norv::platform::dsound {
namespace {

// Below 32767, so a single voice at full gain never meets the clamp and the expected values are
// plain products.
constexpr std::int16_t level = 20000;

// Volume and pan are in hundredths of a decibel, left and right are the expected factors on the
// sample. The text in what also becomes part of the test's name, so it must be unique and hold
// letters, digits and underscores only.
struct GainCase {
    const char* what;
    std::int32_t volume;
    std::int32_t pan;
    double left;
    double right;
    // googletest finds this through the argument's type and prints the name instead of the
    // struct's raw bytes.
    friend void PrintTo(const GainCase& c, std::ostream* out) { *out << c.what; }
};

class Gains : public DirectSoundTest, public testing::WithParamInterface<GainCase> {};

// 10^(attenuation / 2000) on both sides, and pan attenuating only the far side.
TEST_P(Gains, AttenuateInHundredthsOfADecibel)
{
    const GainCase& c = GetParam();
    IDirectSoundBuffer* buffer = make(std::vector<std::int16_t>(8, level));
    ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK);
    ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const Mix out = render(1);
    // The two attenuations multiply. For left_and_quieter the volume of -2000 gives 0.1 on both
    // sides and the pan of -2000 another 0.1 on the right, so 20000 becomes 2000 and 200. The
    // tolerance of 1.0 leaves room for rounding.
    EXPECT_NEAR(out[0], level * c.left, 1.0);
    EXPECT_NEAR(out[1], level * c.right, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Table, Gains,
                         testing::Values(GainCase{"full", 0, 0, 1, 1},
                                         GainCase{"half_power", -301, 0, 0.70715, 0.70715},
                                         GainCase{"tenth", -2000, 0, 0.1, 0.1},
                                         GainCase{"silence", -10000, 0, 0, 0},
                                         GainCase{"hard_right", 0, 10000, 0, 1},
                                         GainCase{"hard_left", 0, -10000, 1, 0},
                                         GainCase{"right_a_little", 0, 2000, 0.1, 1},
                                         GainCase{"left_and_quieter", -2000, -2000, 0.1, 0.01}),
                         [](const testing::TestParamInfo<GainCase>& info) { return std::string(info.param.what); });

TEST_F(DirectSoundTest, SumsSaturateInsteadOfWrapping)
{
    make(std::vector<std::int16_t>(4, 30000))->Play(0, 0, 0);
    make(std::vector<std::int16_t>(4, 30000))->Play(0, 0, 0);
    make({-30000, -30000, 32767, -32768}, 2)->Play(0, 0, 0);
    make({-30000, -30000, 1000, -1000}, 2)->Play(0, 0, 0);
    // The clamp comes after the whole sum. In frame 0, 60000 - 60000 gives 0, which clamping after
    // each voice would miss. In frame 1 the left is 60000 + 33767, held at 32767, and the right is
    // 60000 - 33768 = 26232. In frame 2 the stereo buffers have ended and 60000 is clamped.
    EXPECT_EQ(render(3), (Mix{0, 0, 32767, 26232, 32767, 32767}));
    // Plays out the fourth and last frame of the mono buffers, so the negative sum below is not
    // lifted by them.
    render(1);
    make({-30000, -30000}, 2)->Play(0, 0, 0);
    make({-30000, -30000}, 2)->Play(0, 0, 0);
    EXPECT_EQ(render(1), (Mix{-32768, -32768}));
}

TEST_F(DirectSoundTest, FrequencyResamplesWithLinearInterpolation)
{
    IDirectSoundBuffer* buffer = make({0, 100, 200, 300, 400, 500, 600, 700});
    ASSERT_EQ(buffer->SetFrequency(44100), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // At twice the mix rate of 22050 each output frame moves two source frames: 0, 2, 4.
    EXPECT_EQ(render(3), (Mix{0, 0, 200, 200, 400, 400}));
    ASSERT_EQ(buffer->SetFrequency(11025), DS_OK);
    // The position carries over at frame 6 and now moves by half a frame: 6, 6.5 and 7 give 600,
    // 650 and 700.
    EXPECT_EQ(render(3), (Mix{600, 600, 650, 650, 700, 700}));
    // Past the last frame a buffer that does not loop holds it, then ends.
    EXPECT_EQ(render(2), (Mix{700, 700, 0, 0}));
    EXPECT_EQ(status(buffer), 0u);
}

TEST_F(DirectSoundTest, ALoopingBufferInterpolatesAcrossItsSeam)
{
    IDirectSoundBuffer* buffer = make({0, 400}, 1, 11025);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Each step is half a frame. At 1.5 the neighbour of the last frame is frame 0, so the result
    // lies halfway between 400 and 0; without the wrap it would stay at 400.
    EXPECT_EQ(render(5), (Mix{0, 0, 200, 200, 400, 400, 200, 200, 0, 0}));
}

TEST_F(DirectSoundTest, EightBitAndSurroundBuffersMixToStereo)
{
    // Four bytes are four frames here, written below as two 16-bit words whose low byte comes
    // first.
    IDirectSoundBuffer* buffer = make_empty(pcm(1, 8, 22050), 4, 0);
    ASSERT_NE(buffer, nullptr);
    // Unsigned bytes 0x90, 0x00, 0x80, 0xFF.
    write(buffer, 0, {0x0090, static_cast<std::int16_t>(0xFF80)});
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    // Unsigned 8-bit samples are centred on 0x80 and scaled by 256: 0x90 gives 16 * 256 = 4096 and
    // 0xFF gives 127 * 256 = 32512.
    EXPECT_EQ(render(4), (Mix{4096, 4096, -32768, -32768, 0, 0, 32512, 32512}));

    // Front left, front right, centre, low frequency, rear left, rear right.
    IDirectSoundBuffer* surround = make({10000, 0, 0, 0, 0, 10000}, 6, 22050, 0);
    ASSERT_EQ(surround->Play(0, 0, 0), DS_OK);
    const Mix out = render(1);
    // One channel at full weight and two at 0.7071 can add up to 2.4142 on a side, so dividing by
    // that keeps the sum in range. Front left comes out near 4142 and rear right near 2929.
    const double headroom = 1 / (1 + 2 * 0.7071);
    EXPECT_NEAR(out[0], 10000 * headroom, 1);
    EXPECT_NEAR(out[1], 10000 * 0.7071 * headroom, 1);
}

class PrimaryTest : public DirectSoundTest {
protected:
    // Checks here are EXPECT, because the ASSERT macros return from the function and cannot be
    // used in a constructor.
    PrimaryTest()
    {
        const DSBUFFERDESC description = describe(DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, 0, nullptr);
        EXPECT_EQ(device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
        buffers.push_back(primary);
        void* object = nullptr;
        EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &object), DS_OK);
        listener = static_cast<IDirectSound3DListener*>(object);
    }
    ~PrimaryTest() override
    {
        // QueryInterface handed out a reference of its own for each of these, so each needs its
        // own Release besides that of the buffer.
        for (IDirectSound3DBuffer* three_d : three_d_buffers)
            three_d->Release();
        listener->Release();
    }

    // A 3-D voice of constant level at the position, playing.
    IDirectSound3DBuffer* voice_at(float x, float y, float z)
    {
        // Constant samples and looping make the level independent of the play position, so a test
        // can render as often as it likes and see gain changes alone.
        IDirectSoundBuffer* buffer = make(std::vector<std::int16_t>(64, level), 1, 22050,
                                          DSBCAPS_CTRL3D | DSBCAPS_CTRLVOLUME);
        void* object = nullptr;
        EXPECT_EQ(buffer->QueryInterface(IID_IDirectSound3DBuffer, &object), DS_OK);
        auto* three_d = static_cast<IDirectSound3DBuffer*>(object);
        EXPECT_EQ(three_d->SetPosition(x, y, z, DS3D_IMMEDIATE), DS_OK);
        EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        three_d_buffers.push_back(three_d);
        return three_d;
    }

    IDirectSoundBuffer* primary = nullptr;
    IDirectSound3DListener* listener = nullptr;
    std::vector<IDirectSound3DBuffer*> three_d_buffers;
};

TEST_F(PrimaryTest, ItsVolumeIsTheMasterGain)
{
    make(std::vector<std::int16_t>(4, level))->Play(0, 0, 0);
    ASSERT_EQ(primary->SetVolume(-301), DS_OK);
    EXPECT_NEAR(render(1)[0], level * 0.70715, 1.0);
    ASSERT_EQ(primary->SetVolume(-10000), DS_OK);
    // -10000 is full silence, not merely a very small factor, hence the exact comparison.
    EXPECT_EQ(render(1), (Mix{0, 0}));
    EXPECT_EQ(primary->SetVolume(1), DSERR_INVALIDPARAM);
}

TEST_F(PrimaryTest, ItTakesOnlyTheMixFormat)
{
    const WAVEFORMATEX mix = pcm(2, 16, 22050);
    EXPECT_EQ(primary->SetFormat(&mix), DS_OK);
    const WAVEFORMATEX other = pcm(2, 16, 44100);
    EXPECT_EQ(primary->SetFormat(&other), DSERR_BADFORMAT);
    EXPECT_EQ(primary->SetFormat(nullptr), DSERR_INVALIDPARAM);
}

TEST_F(PrimaryTest, ItPlaysLoopingAndOffersNoPropertySet)
{
    EXPECT_EQ(primary->Play(0, 0, 0), DSERR_INVALIDPARAM);
    ASSERT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(status(primary), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Starts as a non-null value so that the null found afterwards proves the failed query cleared
    // it.
    void* property_set = reinterpret_cast<void*>(1);
    EXPECT_EQ(primary->QueryInterface(IID_IKsPropertySet, &property_set), DSERR_NOINTERFACE);
    EXPECT_EQ(property_set, nullptr);
}

TEST_F(DirectSoundTest, APrimaryBufferWithout3DHasNoListener)
{
    const DSBUFFERDESC description = describe(DSBCAPS_PRIMARYBUFFER, 0, nullptr);
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
    buffers.push_back(primary);
    void* object = nullptr;
    EXPECT_EQ(primary->QueryInterface(IID_IDirectSound3DListener, &object), DSERR_NOINTERFACE);
}

TEST_F(PrimaryTest, DistanceLowersTheLevelBeyondTheMinimum)
{
    IDirectSound3DBuffer* voice = voice_at(0, 0, 4);
    // Gain is the minimum distance over the distance, here 1 / 4, which gives 5000. With a minimum
    // of 2 it becomes 2 / 4.
    EXPECT_NEAR(render(1)[0], level / 4.0, 1.0);
    ASSERT_EQ(voice->SetMinDistance(2, DS3D_IMMEDIATE), DS_OK);
    EXPECT_NEAR(render(1)[0], level / 2.0, 1.0);
    ASSERT_EQ(voice->SetMinDistance(1, DS3D_IMMEDIATE), DS_OK);
    ASSERT_EQ(voice->SetMaxDistance(2, DS3D_IMMEDIATE), DS_OK);
    // The distance of 4 is held at the maximum of 2, so the voice stops fading at 1 / 2.
    EXPECT_NEAR(render(1)[1], level / 2.0, 1.0);
    ASSERT_EQ(voice->SetPosition(0, 0, 0.5f, DS3D_IMMEDIATE), DS_OK);
    EXPECT_NEAR(render(1)[1], level, 1.0);
}

TEST_F(PrimaryTest, DeferredSettingsWaitForTheCommit)
{
    IDirectSound3DBuffer* voice = voice_at(0, 0, 4);
    ASSERT_EQ(voice->SetPosition(0, 0, 8, DS3D_DEFERRED), DS_OK);
    ASSERT_EQ(listener->SetPosition(0, 0, -2, DS3D_DEFERRED), DS_OK);
    // Both moves are still pending, so the distance remains 4.
    EXPECT_NEAR(render(1)[0], level / 4.0, 1.0);
    ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
    // One commit on the listener applies its own move and the voice's: from -2 to 8 is a distance
    // of 10, giving 2000.
    EXPECT_NEAR(render(1)[0], level / 10.0, 1.0);
}

TEST_F(PrimaryTest, TheFarEarHearsLess)
{
    voice_at(2, 0, 0);
    Mix out = render(1);
    // Distance 2 halves both ears, and the ear turned away is halved once more: 5000 against
    // 10000.
    EXPECT_NEAR(out[0], level / 4.0, 1.0);
    EXPECT_NEAR(out[1], level / 2.0, 1.0);
    // Turned round, the listener has the voice on its left.
    ASSERT_EQ(listener->SetOrientation(0, 0, -1, 0, 1, 0, DS3D_IMMEDIATE), DS_OK);
    out = render(1);
    EXPECT_NEAR(out[0], level / 2.0, 1.0);
    EXPECT_NEAR(out[1], level / 4.0, 1.0);
}

TEST_F(PrimaryTest, ThreeDSettersRefuseWhatCannotBePlaced)
{
    IDirectSound3DBuffer* voice = voice_at(0, 0, 1);
    const float nan = std::nanf("");
    EXPECT_EQ(voice->SetPosition(nan, 0, 0, DS3D_DEFERRED), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->SetVelocity(0, HUGE_VALF, 0, DS3D_DEFERRED), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->SetMinDistance(0, DS3D_DEFERRED), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->SetMaxDistance(-1, DS3D_DEFERRED), DSERR_INVALIDPARAM);
    EXPECT_EQ(voice->SetPosition(0, 0, 0, 7), DSERR_INVALIDPARAM);
    EXPECT_EQ(listener->SetPosition(nan, 0, 0, DS3D_DEFERRED), DSERR_INVALIDPARAM);
    EXPECT_EQ(listener->SetOrientation(0, 0, 1, 0, nan, 0, DS3D_DEFERRED), DSERR_INVALIDPARAM);
    // A deferred value kept in spite of its error would be applied by this commit. The voice at
    // distance 1 must still play at full level.
    ASSERT_EQ(listener->CommitDeferredSettings(), DS_OK);
    EXPECT_NEAR(render(1)[0], level, 1.0);
}

} // namespace
} // namespace norv::platform::dsound
