// MP3 music through the data-source factory against mpg123, for streams lame
// makes: every sample rate, channel mode and bit-rate kind, with and without
// CRC.

#include <ostream>

#include <gtest/gtest.h>

#include "mp3_streams.h"
#include "norv/noise/data_source.h"
#include "sound_content.h"

namespace norv::noise::mp3::testing {
namespace {

// One encoding to check. The name becomes the test's suffix, so it must be unique and made of
// letters, digits and underscores. The rate and channel count shape the WAV that is encoded, and
// the last field is appended to lame's command line, so its mode has to suit the channel count.
struct ReferenceStream {
    const char* name;
    int rate;
    int channels;
    const char* lame;
};

constexpr ReferenceStream cases[] = {
    {"Stereo44k128", 44100, 2, "-b 128 -m s"},
    {"Joint44k128Crc", 44100, 2, "-b 128 -m j -p"},
    {"ForcedMidSide48k320", 48000, 2, "-b 320 -m f"},
    {"Dual32k32", 32000, 2, "-b 32 -m d"},
    {"Mono44k128", 44100, 1, "-b 128 -m m"},
    {"VbrBest44k", 44100, 2, "-V 0"},
    {"VbrWorst48kCrc", 48000, 2, "-V 9 -p"},
    {"Joint22k64", 22050, 2, "-b 64 -m j"},
    {"Mono24k32Crc", 24000, 1, "-b 32 -m m -p"},
    {"Stereo16k32", 16000, 2, "-b 32 -m s"},
    {"ForcedMidSide24k160", 24000, 2, "-b 160 -m f"},
    {"Vbr22kDual", 22050, 2, "-V 4 -m d"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct; without it a failing parameter prints as raw bytes.
void PrintTo(const ReferenceStream& c, std::ostream* out) { *out << c.name; }

class Mp3ReferenceTest : public ::testing::TestWithParam<ReferenceStream> {};

TEST_P(Mp3ReferenceTest, MatchesMpg123) {
    if (!tools_installed()) GTEST_SKIP() << "sox, lame or mpg123 is not installed";
    const ReferenceStream& c = GetParam();
    norv::testing_support::TempFolder folder;
    const std::vector<char> stream = make_stream(folder, c.rate, c.channels, c.lame);
    ASSERT_FALSE(stream.empty());
    const std::vector<std::int16_t> expected = reference(folder, stream);
    ASSERT_FALSE(expected.empty());

    // Through the game's data-source path, which drops the first 1105
    // sample frames.
    norv::testing_support::SoundContent content;
    content.files["data/music/theme.mp3"] = std::string(stream.begin(), stream.end());
    const auto source = create_data_source(FilesystemString("data/music/theme", true));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get_frequency(), c.rate);
    bool speakers_agree = false;
    const std::vector<std::int16_t> decoded = decode_source(*source, c.channels, &speakers_agree);
    EXPECT_TRUE(speakers_agree);
    // The reference is made with --no-gapless and still holds these samples: 2210 values in
    // stereo, 1105 in mono. The size check has to come before compare(), which reads that many
    // values from both pointers unchecked.
    const std::size_t skipped = 1105 * std::size_t(c.channels);
    ASSERT_EQ(decoded.size(), expected.size() - skipped);
    const Agreement agreement = compare(decoded.data(), expected.data() + skipped, decoded.size());
    // The share and the ratio are averages that a single loud click could slip through, so the
    // largest difference is bounded too.
    EXPECT_GE(agreement.within_two, 0.999);
    EXPECT_GE(agreement.snr, 80.0);
    EXPECT_LE(agreement.largest, 8);
}

INSTANTIATE_TEST_SUITE_P(Streams, Mp3ReferenceTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace norv::noise::mp3::testing
