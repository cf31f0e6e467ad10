// The MP3 data source: found by the factory after the WAV file, its initial
// drop, its length estimate, its speakers and its end.

#include <gtest/gtest.h>

#include "mp3_streams.h"
#include "norv/noise/data_source.h"
#include "norv/noise/data_source_mp3.h"
#include "sound_content.h"

namespace norv::noise::mp3::testing {
namespace {

// Without an extension, as the factory adds the one each reader looks for.
FilesystemString theme() { return FilesystemString("data/music/theme", true); }

class Mp3DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests can use the tools
        // without checking again.
        if (!tools_installed()) GTEST_SKIP() << "sox, lame or mpg123 is not installed";
    }
    // Replaces the stored file with the bytes of the stream; sources made afterwards read these.
    void put(const std::vector<char>& stream) { content.files["data/music/theme.mp3"] = {stream.begin(), stream.end()}; }

    norv::testing_support::TempFolder folder;
    norv::testing_support::SoundContent content;
};

TEST_F(Mp3DataSourceTest, TheFirst1105FramesAreNeverDeliveredNotEvenAfterARewind) {
    const std::vector<char> stream = make_stream(folder, 44100, 2, "-b 128 -m j");
    put(stream);
    // The reference is the same stream decoded directly, with nothing dropped.
    const std::vector<std::int16_t> whole = decode(stream);
    const auto source = create_data_source(theme());
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->supports(speaker::left));
    EXPECT_TRUE(source->supports(speaker::right));
    EXPECT_FALSE(source->supports(speaker::mono));

    const std::vector<std::int16_t> first = decode_source(*source, 2);
    // 1105 frames for two speakers are 2210 samples missing from the front. The sizes must agree
    // before the comparison below, which takes its length from the first range.
    ASSERT_EQ(first.size(), whole.size() - 2 * 1105);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), whole.begin() + 2 * 1105));
    EXPECT_EQ(source->skip(100), 0);

    source->rewind();
    const std::vector<std::int16_t> again = decode_source(*source, 2);
    // The drop belongs to the first pass: after a rewind the source gives as many samples as the
    // plain decode, including the 2210 it left out before.
    ASSERT_EQ(again.size(), whole.size());
    // The filters carry on from the end, so the first two frames blend it in.
    const std::ptrdiff_t settled = 2 * 1152 * 2;
    // Skips 4608 samples, which is two MP3 frames of 1152 samples for each of two speakers, and
    // then expects an exact match.
    EXPECT_TRUE(std::equal(again.begin() + settled, again.end(), whole.begin() + settled));
}

TEST_F(Mp3DataSourceTest, TheLengthIsEstimatedFromTheFileSize) {
    const std::vector<char> stream = make_stream(folder, 44100, 2, "-b 128 -m j");
    put(stream);
    const auto source = create_data_source(theme());
    ASSERT_NE(source, nullptr);
    // Whole frames of 417 bytes, each lasting 26.12245 ms, turned into samples. A stream of 41700
    // bytes would give 100 frames, 2612.245 ms and so 115200 samples. The integer division drops
    // any part of a frame left over.
    EXPECT_EQ(source->get_length(), int(int(stream.size()) / 417 * 26.12245 / 1000.0 * 44100));
    EXPECT_EQ(source->get_frequency(), 44100);
}

TEST_F(Mp3DataSourceTest, AMonoStreamFeedsBothSpeakersAlike) {
    put(make_stream(folder, 22050, 1, "-b 32 -m m"));
    const auto source = create_data_source(theme());
    ASSERT_NE(source, nullptr);
    bool agree = false;
    // Must not be empty, or the speakers would agree for want of any samples.
    EXPECT_FALSE(decode_source(*source, 1, &agree).empty());
    EXPECT_TRUE(agree);
}

TEST_F(Mp3DataSourceTest, ANameWithoutAPlayableFileGivesNoSource) {
    EXPECT_EQ(create_data_source(theme()), nullptr);
    // Each byte could begin a frame's sync pattern, yet no playable frame follows, so the factory
    // has to give up on a file that exists.
    content.files["data/music/theme.mp3"] = std::string(5000, char(0xFF));
    EXPECT_EQ(create_data_source(theme()), nullptr);
    // Building the reader directly does not fail. It reports itself invalid and answers zero for
    // windows and length, whereas the factory returns null.
    DataSourceMp3 source(theme());
    EXPECT_FALSE(source.is_valid());
    EXPECT_EQ(source.skip(100), 0);
    EXPECT_EQ(source.get_length(), 0);
}

} // namespace
} // namespace norv::noise::mp3::testing
