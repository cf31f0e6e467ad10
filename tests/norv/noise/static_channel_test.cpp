// Static channels of the DirectSound hardware, through the manual mixer.

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "hard/directx8/channel_static.h"
#include "hard/directx8/layout.h"
#include "norv/core/expect_gluck.h"
#include "norv/core/temp_folder.h"
#include "norv/noise/sound_rig.h"

namespace norv::noise {
namespace {

using hard::directx8::ChannelStatic;
using testing_support::rms;
using testing_support::samples16;
using testing_support::Wav;

FilesystemString name(const char* text) { return FilesystemString(text, true); }

// Channels are locals of the test bodies, so they are destroyed before the rig and the hardware
// that made them.
class StaticChannel : public testing::Test {
protected:
    std::unique_ptr<Channel> channel(const char* sound, const char* type = "2D")
    {
        return Manager::create_immortal_static_channel(type, name(sound));
    }

    testing_support::SoundRig rig;
};

// The tone is made by sox; its level in the mix is measured from the samples.
TEST_F(StaticChannel, AToneAtHalfVolumeIsAttenuatedBy301OnBothSides)
{
    // The folder only has to last until its file is copied into the content map. The test needs
    // the sox program; -D turns dithering off, and 0.1 seconds at 22050 Hz gives the 2205 frames
    // checked below.
    const testing_support::TempFolder folder;
    const std::string make = "sox -D -n -r 22050 -b 16 -c 1 '" + (folder / "tone.wav") + "' synth 0.1 sine 1000 vol 0.8";
    ASSERT_EQ(std::system(make.c_str()), 0);
    rig.content.files["tone.wav"] = folder.read("tone.wav");
    const auto source = create_data_source(name("tone"));
    ASSERT_EQ(source->get_length(), 2205);
    std::vector<std::int16_t> original(2205);
    // skip comes first because it selects the frames that decode then writes, here the whole
    // sound, at a stride of 2 bytes and 16 bits a sample.
    source->skip(2205);
    source->decode(speaker::mono, original.data(), 2, 16);
    double original_power = 0;
    for (const std::int16_t s : original)
        original_power += static_cast<double>(s) * s;
    const double original_rms = std::sqrt(original_power / 2205);

    const auto tone = channel("tone");
    tone->change_attribute("Loop", 0.0);
    tone->change_attribute("Volume", 0.5);
    tone->play();
    // One frame short of the whole sound, so the channel must still be playing; the single frame
    // mixed further down ends it.
    const auto out = rig.step(2204);
    EXPECT_FALSE(tone->is_finished());
    // Volume 0.5 becomes -301 hundredths of a decibel. Dividing by 100 for decibels and by 20 for
    // amplitude gives 10^(-0.1505), about 0.707, so half volume halves the power and not the
    // amplitude.
    const double expected = std::pow(10.0, -301 / 2000.0);
    EXPECT_NEAR(rms(out, 0) / original_rms, expected, 0.01 * expected);
    EXPECT_NEAR(rms(out, 1) / original_rms, expected, 0.01 * expected);
    rig.step(1);
    EXPECT_TRUE(tone->is_finished());
}

TEST_F(StaticChannel, ChannelsOfOneNameShareOneDecodedSound)
{
    rig.content.files["pop.wav"] = Wav().data(samples16({700, 700})).bytes();
    auto first = channel("pop");
    auto second = channel("pop");
    // The second channel did not open the file again. Dropping the first one next must leave the
    // shared samples alive for the second.
    EXPECT_EQ(rig.content.opened["pop.wav"], 1);
    first.reset();
    second->change_attribute("Loop", 0.0);
    second->play();
    EXPECT_EQ(rig.step(1)[0], 700);
    rig.step(1);
    second.reset();
    // Both gone: the next channel decodes the file again.
    const auto third = channel("pop");
    EXPECT_EQ(rig.content.opened["pop.wav"], 2);
}

TEST_F(StaticChannel, ASoundNoReaderOpensFailsTheChannel)
{
    testing_support::expect_gluck([&] { channel("data/sounds/missing"); },
                                  "norv::noise::hard::directx8::ChannelStaticRep::ChannelStaticRep",
                                  "Could not create DataSource for static channel");
    // The same failure again, now for the resource it names: the name as the caller gave it, with
    // no extension added.
    try {
        channel("data/sounds/missing");
    } catch (const GluckBadResource& gluck) {
        EXPECT_EQ(gluck.get_resource().get_text(), "data/sounds/missing");
    }
}

// Files that are not sounds fail the channel as a missing one does and
// leave the sounds already made playing.
TEST_F(StaticChannel, GarbageAndTruncatedFilesFailTheChannelOnly)
{
    rig.content.files["pop.wav"] = Wav().data(samples16({700, 700})).bytes();
    rig.content.files["garbage.wav"] = std::string(300, '\x5A');
    // Thirty bytes are the 12 of the RIFF header, the 8 of the format chunk's header and 10 of its
    // 16 bytes, so the file ends in the middle of the format fields.
    rig.content.files["cut.wav"] = Wav().data(samples16({1, 2, 3})).bytes().substr(0, 30);
    const auto pop = channel("pop");
    for (const char* bad : {"garbage", "cut"}) {
        try {
            channel(bad);
            ADD_FAILURE() << bad << " made a channel";
        } catch (const GluckBadResource& gluck) {
            EXPECT_EQ(gluck.get_resource().get_text(), bad);
        }
    }
    // Played only after both failures, to show that they left the earlier channel and its samples
    // intact.
    pop->play();
    EXPECT_EQ(rig.step(1)[0], 700);
}

// Widening a long sound to six channels would need a buffer larger than the
// device makes: the size is refused, not wrapped around 32 bits.
TEST_F(StaticChannel, ASoundTooLargeForABufferPlaysNothing)
{
    constexpr int frames = 22369622;
    // One channel of 8 bits keeps the file at a byte per frame, about 22 MB, and leaves the growth
    // to the widening. The byte 0x80 is silence in unsigned 8-bit samples.
    rig.content.files["long.wav"] = Wav().block_align(1).bits(8).data(std::string(frames, '\x80')).bytes();
    testing::internal::CaptureStdout();
    const auto sound = channel("long", "Surround");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "CreateSoundBuffer() failed. sound: long\n");
    sound->play();
    EXPECT_TRUE(sound->is_finished());
}

// A sound whose buffer cannot be made plays nothing, where the original
// design threw at play.
TEST_F(StaticChannel, ASoundWithoutABufferPlaysNothing)
{
    rig.content.files["empty.wav"] = Wav().data("").bytes();
    rig.content.files["pop.wav"] = Wav().data(samples16({700, 700})).bytes();
    testing::internal::CaptureStdout();
    const auto empty = channel("empty");
    // The sound itself is good here; it is the type, which names no known layout, that leaves this
    // channel without a buffer.
    const auto odd_type = channel("pop", "Quad");
    const std::string logged = testing::internal::GetCapturedStdout();
    // Each message is searched for on its own, so other output and the order of the two do not
    // matter.
    EXPECT_NE(logged.find("CreateSoundBuffer() failed. sound: empty\n"), std::string::npos);
    EXPECT_NE(logged.find("CreateSoundBuffer() failed. sound: pop\n"), std::string::npos);
    for (Channel* silent : {empty.get(), odd_type.get()}) {
        silent->play();
        EXPECT_TRUE(silent->is_finished());
    }
    EXPECT_EQ(rig.step(1)[0], 0);
}

TEST_F(StaticChannel, ReplayingStartsFromTheBeginning)
{
    rig.content.files["ramp.wav"] = Wav().data(samples16({1, 2, 3, 4})).bytes();
    const auto ramp = channel("ramp");
    ramp->change_attribute("Loop", 0.0);
    ramp->play();
    rig.step(2);
    ramp->play();
    // Without the restart these two frames would be 3 and 4. Each value appears twice because a
    // mono sample goes to both sides of the output.
    EXPECT_EQ(rig.step(2), (std::vector<std::int16_t>{1, 1, 2, 2}));
    ramp->stop();
    EXPECT_TRUE(ramp->is_finished());
    EXPECT_EQ(rig.step(1)[0], 0);
}

TEST_F(StaticChannel, LayoutsPlaceTheSpeakers)
{
    rig.content.files["stereo.wav"] = Wav().channels(2).block_align(4).data(samples16({1000, -1000, 0, 0})).bytes();
    for (const char* type : {"2D", "3D", "Surround"}) {
        const auto sound = channel("stereo", type);
        sound->change_attribute("Loop", 0.0);
        sound->play();
        // Mixes no frames but runs the frame updates once, before the first frame is heard. The
        // channel is destroyed at the end of each pass, so one layout is not mixed over the next.
        rig.step(0);
        const auto out = rig.step(1);
        SCOPED_TRACE(type);
        if (std::string(type) == "2D") {
            EXPECT_EQ(out, (std::vector<std::int16_t>{1000, -1000}));
        } else if (std::string(type) == "3D") {
            // The first channel, at the listener.
            EXPECT_EQ(out, (std::vector<std::int16_t>{1000, 1000}));
        } else {
            // Front left and right, rear left and right, centre and low
            // frequency from the first channel, downmixed.
            EXPECT_GT(out[0], 0);
            // The right side carries -1000, and the centre, taken from the first channel, pulls
            // the two sides towards each other without making them equal.
            EXPECT_LT(out[1], out[0]);
        }
    }
}

TEST_F(StaticChannel, PanAttenuatesTheFarSide)
{
    rig.content.files["flat.wav"] = Wav().data(samples16(std::vector<int>(8, 10000))).bytes();
    const auto flat = channel("flat");
    flat->change_attribute("Pan", 0.5);
    flat->play();
    const auto out = rig.step(1);
    // Pan 0.5 is 5000 hundredths of a decibel, so the left side drops by 50 dB, from 10000 to
    // about 32, while the right side keeps its full level.
    EXPECT_NEAR(out[0], 10000 * std::pow(10.0, -5000 / 2000.0), 1);
    EXPECT_EQ(out[1], 10000);
}

TEST_F(StaticChannel, GlobalVolumeIsThePrimaryBuffersVolume)
{
    rig.content.files["flat.wav"] = Wav().data(samples16(std::vector<int>(8, 10000))).bytes();
    const auto flat = channel("flat");
    flat->play();
    hard::Hardware& hardware = rig.hardware();
    EXPECT_TRUE(hardware.change_attribute("GlobalVolume", 0.0));
    // step mixes before it runs the updates, so silence in this very frame means the change took
    // effect within change_attribute itself.
    EXPECT_EQ(rig.step(1)[0], 0);
    EXPECT_TRUE(hardware.change_attribute("GlobalVolume", 2.0));
    // A volume above 1 is held at full level and does not amplify.
    EXPECT_EQ(rig.step(1)[0], 10000);
    // 0.1 is 10 dB down.
    EXPECT_TRUE(hardware.change_attribute("GlobalVolume", 0.1));
    EXPECT_NEAR(rig.step(1)[0], 3162, 1);
    // The hardware answers false for a name it does not handle: "Volume" is refused here, though
    // channels accept it. GlobalVolume can be set but not read back, as the last check shows.
    EXPECT_FALSE(hardware.change_attribute("Volume", 0.1));
    EXPECT_TRUE(hardware.change_attribute("Environment", animate::Word{3}));
    for (const char* vector : {"Position", "Speed", "Front", "Up"})
        EXPECT_TRUE(hardware.change_attribute(vector, math::Vector3<float>{0, 1, 0})) << vector;
    double value = 0;
    EXPECT_FALSE(hardware.get_attribute("GlobalVolume", value));
}

// Shared by the Attenuation and Pan suites: an attribute value and the integer it must become for
// DirectSound.
struct ConversionCase {
    double value;
    std::int32_t direct_sound;
    friend void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.value; }
};

class Attenuation : public testing::TestWithParam<ConversionCase> {};
TEST_P(Attenuation, IsInHundredthsOfADecibel)
{
    EXPECT_EQ(hard::directx8::attenuation_of(GetParam().value), GetParam().direct_sound);
}
// The scale is 1000 * log10(value), which gives -301 for 0.5. At 1e-12 that would be -12000, but
// the result stops at -10000, which also stands for 0, where the logarithm has no finite value.
INSTANTIATE_TEST_SUITE_P(Table, Attenuation,
                         testing::Values(ConversionCase{1.0, 0}, ConversionCase{0.5, -301},
                                         ConversionCase{0.1, -1000}, ConversionCase{0.0, -10000},
                                         ConversionCase{1e-10, -10000}, ConversionCase{1e-12, -10000}));

class Pan : public testing::TestWithParam<ConversionCase> {};
TEST_P(Pan, IsTenThousandTimesThePan)
{
    EXPECT_EQ(hard::directx8::pan_of(GetParam().value), GetParam().direct_sound);
}
// 1e39 times ten thousand does not fit in 32 bits, so the result is capped at 2000000000. That cap
// lies far outside -10000 to 10000, so pan_of itself does not hold its result to that range.
INSTANTIATE_TEST_SUITE_P(Table, Pan,
                         testing::Values(ConversionCase{-1.0, -10000}, ConversionCase{1.0, 10000},
                                         ConversionCase{0.0, 0}, ConversionCase{0.25, 2500},
                                         ConversionCase{1e39, 2000000000}));

} // namespace
} // namespace norv::noise
