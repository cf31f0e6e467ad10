// The attributes every channel of the DirectSound hardware answers, static
// and streaming alike.

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "norv/noise/sound_rig.h"

namespace norv::noise {
namespace {

using testing_support::samples16;
using testing_support::Wav;

// One kind of channel under test. The name becomes part of the test's name and the function builds
// the channel from the hardware it is handed.
struct Kind {
    const char* what;
    std::function<std::unique_ptr<hard::ChannelRep>(hard::Hardware&)> make;
    // googletest finds this by argument lookup and prints the name where it would otherwise dump
    // the bytes of the struct.
    friend void PrintTo(const Kind& k, std::ostream* out) { *out << k.what; }
};

class ChannelAttributes : public testing::TestWithParam<Kind> {
protected:
    ChannelAttributes()
    {
        // The file has to be in place before the channel is made, because the static kinds name
        // "s" at creation. The streaming kinds take no name.
        rig.content.files["s.wav"] = Wav().data(samples16({1, 2})).bytes();
        channel = GetParam().make(rig.hardware());
    }

    double volume()
    {
        // Starts outside the range 0 to 1, so a getter that answers true without writing a value
        // fails the comparison in the caller.
        double value = -1;
        EXPECT_TRUE(channel->get_attribute("Volume", value));
        return value;
    }

    // Declared before the channel, so it is destroyed after it and the hardware outlives the
    // channel it made.
    testing_support::SoundRig rig;
    std::unique_ptr<hard::ChannelRep> channel;
};

// Out-of-range volumes are accepted and stored clamped: 1.5 reads back as 1.0 and -0.2 as 0.0. The
// comparisons can be exact because 0.25 has an exact binary form.
TEST_P(ChannelAttributes, VolumeIsClampedAndReadable)
{
    EXPECT_EQ(volume(), 1.0);
    EXPECT_TRUE(channel->change_attribute("Volume", 1.5));
    EXPECT_EQ(volume(), 1.0);
    EXPECT_TRUE(channel->change_attribute("Volume", -0.2));
    EXPECT_EQ(volume(), 0.0);
    EXPECT_TRUE(channel->change_attribute("Volume", 0.25));
    EXPECT_EQ(volume(), 0.25);
}

TEST_P(ChannelAttributes, TheOthersAreTakenButNotRead)
{
    // Setting succeeds while getting fails, so a caller that needs one of these values later must
    // keep its own copy.
    for (const char* name : {"Loop", "Pan", "MinDistance", "MaxDistance"}) {
        EXPECT_TRUE(channel->change_attribute(name, 0.5)) << name;
        double value = 0;
        EXPECT_FALSE(channel->get_attribute(name, value)) << name;
    }
    for (const char* name : {"Position", "Speed"})
        EXPECT_TRUE(channel->change_attribute(name, math::Vector3<float>{1, 2, 3})) << name;
}

TEST_P(ChannelAttributes, PitchAndUnknownNamesAreRefused)
{
    EXPECT_FALSE(channel->change_attribute("Pitch", 2.0));
    EXPECT_FALSE(channel->change_attribute("Colour", 2.0));
    // A known name is not enough: the type of the value must fit as well. Volume refuses a vector
    // and Position refuses a single number.
    EXPECT_FALSE(channel->change_attribute("Volume", math::Vector3<float>{1, 1, 1}));
    EXPECT_FALSE(channel->change_attribute("Position", 1.0));
    double value = 0;
    EXPECT_FALSE(channel->get_attribute("Pitch", value));
}

TEST_P(ChannelAttributes, NumbersThatAreNotFiniteAreRefused)
{
    EXPECT_FALSE(channel->change_attribute("Volume", std::nan("")));
    EXPECT_FALSE(channel->change_attribute("Pan", HUGE_VAL));
    EXPECT_FALSE(channel->change_attribute("Position", math::Vector3<float>{0, std::nanf(""), 0}));
    // The refused NaN left the starting volume untouched. The pan below is finite as a double but
    // lies beyond the largest float, about 3.4e38, so it tells a check for finite numbers from a
    // check for the range of a float.
    EXPECT_EQ(volume(), 1.0);
    // Huge but finite pans still reach the buffer as its full range.
    EXPECT_TRUE(channel->change_attribute("Pan", 1e39));
}

// Runs each test above once per kind. The names must be unique and made of letters, digits or
// underscores, as googletest builds test names from them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChannelAttributes,
    testing::Values(Kind{"static2d",
                         [](hard::Hardware& h) { return h.create_static_channel("2D", FilesystemString("s", true)); }},
                    Kind{"static3d",
                         [](hard::Hardware& h) { return h.create_static_channel("3D", FilesystemString("s", true)); }},
                    Kind{"streaming2d", [](hard::Hardware& h) { return h.create_streaming_channel("2D"); }},
                    Kind{"streaming3d", [](hard::Hardware& h) { return h.create_streaming_channel("3D"); }}),
    [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.what); });

} // namespace
} // namespace norv::noise
