/*
 * Puts WAV bytes under file names in a sound content fixture, asks the factory for a source by the
 * name without its extension, and checks the samples that come out. A source is read in two steps:
 * skip moves to the next window and answers its length in frames, then decode writes that window
 * for one speaker, as often as wanted. The content also counts how often a file was opened, which
 * shows when sources share one. A last, table-driven suite compares the decoder with the output of
 * sox, so it needs that program on the path.
 */
#include "norv/noise/data_source.h"

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/temp_folder.h"
#include "norv/noise/data_source_wav.h"
#include "norv/noise/sound_content.h"

namespace norv::noise {
namespace {

using testing_support::samples16;
using testing_support::Wav;

FilesystemString name(const char* text) { return FilesystemString(text, true); }

// Decodes the next window of up to n frames for one speaker as 16-bit values.
std::vector<int> next_window(DataSource& source, int n, int which)
{
    // Has to come before decode: it selects the window, and its answer, which may be less than n,
    // sizes the output.
    const int window = source.skip(n);
    std::vector<std::int16_t> out(static_cast<std::size_t>(window));
    source.decode(which, out.data(), 2, 16);
    // The braces pick the iterator-range constructor, which widens each sample to int so that
    // tests can compare with plain lists of int.
    return {out.begin(), out.end()};
}

// The next window of up to n frames as the "2D" layout takes it: left and
// right 16-bit samples interleaved.
std::vector<std::int16_t> next_stereo_window(DataSource& source, int n)
{
    // A single skip serves both decodes below. A second one would move on and pair the left side
    // of one window with the right side of the next.
    std::vector<std::int16_t> frames(2 * static_cast<std::size_t>(source.skip(n)));
    source.decode(speaker::left, frames.data(), 4, 16);
    // Starts one sample in and steps 4 bytes, so the right samples fall between the left ones
    // already written.
    source.decode(speaker::right, frames.data() + 1, 4, 16);
    return frames;
}

// Each test gets a fresh content, so the counts of opened files start from nothing.
class DataSourceTest : public testing::Test {
protected:
    testing_support::SoundContent content;
};

TEST_F(DataSourceTest, TheFactoryPrefersTheWavFile)
{
    content.files["data/sounds/pop.wav"] = Wav().data(samples16({5})).bytes();
    content.files["data/sounds/pop.mp3"] = "not looked at";
    const auto source = create_data_source(name("data/sounds/pop"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get_frequency(), 22050);
    // Uses count because the index operator would insert the entry it is meant to find missing.
    EXPECT_EQ(content.opened.count("data/sounds/pop.mp3"), 0u);
}

TEST_F(DataSourceTest, TheFactoryMovesPastAnUnplayableWavFile)
{
    content.files["data/sounds/broken.wav"] = Wav().channels(0).data(samples16({5})).bytes();
    EXPECT_EQ(create_data_source(name("data/sounds/broken")), nullptr);
    // Tells a file that was opened and turned down from one that was never found, since both end
    // in a null source here.
    EXPECT_EQ(content.opened["data/sounds/broken.wav"], 1);
}

TEST_F(DataSourceTest, ANameNoReaderOpensGivesNothing)
{
    EXPECT_EQ(create_data_source(name("data/sounds/none")), nullptr);
}

TEST_F(DataSourceTest, LengthIsDataBytesOverBlockAlign)
{
    // Six 16-bit samples and one stray byte make 13 bytes. Divided by a block of 4 that gives 3
    // whole frames, and the odd byte is dropped.
    content.files["s.wav"] = Wav().channels(2).block_align(4).data(samples16({1, 2, 3, 4, 5, 6}) + "x").bytes();
    const auto source = create_data_source(name("s"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get_length(), 3);
}

TEST_F(DataSourceTest, SkipAnswersZeroOnceAtTheEndThenStartsAgain)
{
    content.files["s.wav"] = Wav().data(samples16({10, 20, 30, 40, 50})).bytes();
    const auto source = create_data_source(name("s"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(next_window(*source, 3, speaker::mono), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(next_window(*source, 3, speaker::mono), (std::vector<int>{40, 50}));
    // Five frames in windows of three come as 3, then 2, then 0. The zero marks the end, and the
    // next skip begins again at 10 without a rewind.
    EXPECT_EQ(source->skip(3), 0);
    EXPECT_EQ(next_window(*source, 2, speaker::mono), (std::vector<int>{10, 20}));
    // Two frames of the second pass are used up by now, so getting 10 and not 30 shows that the
    // rewind worked.
    source->rewind();
    EXPECT_EQ(next_window(*source, 1, speaker::mono), (std::vector<int>{10}));
}

TEST_F(DataSourceTest, TheSameWindowDecodesForEverySpeaker)
{
    content.files["stereo.wav"] = Wav().channels(2).block_align(4).data(samples16({1, -1, 2, -2})).bytes();
    const auto source = create_data_source(name("stereo"));
    ASSERT_NE(source, nullptr);
    // Asks for 10 frames of a file with 2 and gets a window of 2. The right side matches the left
    // frame for frame because decode does not advance the source.
    EXPECT_EQ(next_stereo_window(*source, 10), (std::vector<std::int16_t>{1, -1, 2, -2}));
}

TEST_F(DataSourceTest, SpeakersTakeTheirChannel)
{
    content.files["stereo.wav"] = Wav().channels(2).block_align(4).data(samples16({7, -7})).bytes();
    content.files["mono.wav"] = Wav().data(samples16({9})).bytes();
    const auto stereo = create_data_source(name("stereo"));
    const auto mono = create_data_source(name("mono"));
    // Relies on the speaker numbers running without gaps from mono to centre. The three right-hand
    // speakers read the second channel of a stereo file and the others the first; a mono file
    // gives its one channel to them all.
    for (int which = speaker::mono; which <= speaker::centre; ++which) {
        const bool second = which == speaker::right || which == speaker::front_right || which == speaker::rear_right;
        // The file holds one frame, so without this the next skip would answer zero and the window
        // would be empty.
        stereo->rewind();
        EXPECT_EQ(next_window(*stereo, 1, which), std::vector<int>{second ? -7 : 7}) << which;
        mono->rewind();
        EXPECT_EQ(next_window(*mono, 1, which), std::vector<int>{9}) << which;
    }
    // What a source supports is narrower than what it can decode: the loop above got samples for
    // left from the mono file, yet left is not reported as supported.
    EXPECT_TRUE(mono->supports(speaker::mono));
    EXPECT_FALSE(mono->supports(speaker::left));
    EXPECT_TRUE(stereo->supports(speaker::left));
    EXPECT_TRUE(stereo->supports(speaker::right));
    EXPECT_FALSE(stereo->supports(speaker::mono));
}

TEST_F(DataSourceTest, EightBitMonoFeedsBothSides)
{
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    content.files["u8.wav"] = Wav().block_align(1).bits(8).data(std::string("\x00\x80\xff", 3)).bytes();
    const auto source = create_data_source(name("u8"));
    ASSERT_NE(source, nullptr);
    // Eight-bit samples are unsigned around 128: (0 - 128) * 256 is -32768, 128 gives 0, and (255
    // - 128) * 256 is 32512. Each value appears twice, once per side.
    EXPECT_EQ(next_stereo_window(*source, 3), (std::vector<std::int16_t>{-32768, -32768, 0, 0, 32512, 32512}));
}

TEST_F(DataSourceTest, AFileIsReadOnceWhileASourceOfItLives)
{
    content.files["s.wav"] = Wav().data(samples16({1})).bytes();
    {
        // Both sources must be alive together for the count of one to prove sharing. The end of
        // this block then releases them both.
        const auto first = create_data_source(name("s"));
        const auto second = create_data_source(name("s"));
        EXPECT_EQ(content.opened["s.wav"], 1);
    }
    // The last source freed the file: the next one reads the new bytes.
    content.files["s.wav"] = Wav().data(samples16({2})).bytes();
    const auto third = create_data_source(name("s"));
    EXPECT_EQ(content.opened["s.wav"], 2);
    EXPECT_EQ(next_window(*third, 1, speaker::mono), std::vector<int>{2});
}

TEST_F(DataSourceTest, DecodingBeforeAnyWindowWritesNothing)
{
    content.files["s.wav"] = Wav().data(samples16({1, 2})).bytes();
    const auto source = create_data_source(name("s"));
    // A marker value: with no skip yet there is no window, so decode must leave it alone.
    std::int16_t out = 99;
    source->decode(speaker::mono, &out, 2, 16);
    EXPECT_EQ(out, 99);
}

// sox makes the files; its own conversion to 16 bits without dither is the
// reference (it rounds where we truncate, hence one step for deep samples).
struct SoxCase {
    const char* what;
    // The sox options for the sample encoding of the generated file.
    const char* format;
    int channels;
    // Largest difference allowed, in 16-bit steps. It is 0 for 8 and 16 bits, which convert
    // exactly, and 1 for deeper samples: a 24-bit value of 255 truncates to 0 but rounds to 1.
    int tolerance;

    friend void PrintTo(const SoxCase& c, std::ostream* out) { *out << c.what; }
};

class SoxReference : public testing::TestWithParam<SoxCase> {
protected:
    testing_support::TempFolder folder;
    testing_support::SoundContent content;
};

TEST_P(SoxReference, DecodesAsSoxDoes)
{
    const SoxCase& c = GetParam();
    const std::string wav = folder / "tone.wav";
    const std::string raw = folder / "tone.raw";
    // The two sines give the channels of a stereo file different tones, so swapped channels would
    // show up as large differences.
    const std::string make = "sox -D -n -r 11025 " + std::string(c.format) + " -c " + std::to_string(c.channels) +
                             " '" + wav + "' synth 0.05 sine 440 sine 1234 vol 0.9";
    const std::string reference = "sox -D '" + wav + "' -t raw -e signed -b 16 -L '" + raw + "'";
    // A missing sox fails the test here; it is not skipped.
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    ASSERT_EQ(std::system(reference.c_str()), 0) << reference;
    content.files["tone.wav"] = folder.read("tone.wav");
    const std::string expected = folder.read("tone.raw");

    const auto source = create_data_source(name("tone"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get_frequency(), 11025);
    const int frames = source->get_length();
    // Beyond checking the length, this keeps the comparison loop below inside the reference, which
    // it indexes by the size of the output.
    ASSERT_EQ(static_cast<std::size_t>(frames * c.channels * 2), expected.size());
    ASSERT_EQ(source->skip(frames), frames);
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames * c.channels));
    // For a mono file the loop below stops after the first entry, so the right speaker goes
    // unused.
    const int speakers[] = {c.channels == 1 ? speaker::mono : speaker::left, speaker::right};
    for (int channel = 0; channel < c.channels; ++channel)
        source->decode(speakers[channel], out.data() + channel, 2 * c.channels, 16);
    int worst = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Joins two little-endian bytes. Going through unsigned bytes keeps a negative char from
        // spreading its sign over the high byte; FF FF becomes 65535 and then -1.
        const int want = static_cast<std::int16_t>(static_cast<std::uint8_t>(expected[2 * i]) |
                                                   static_cast<std::uint8_t>(expected[2 * i + 1]) << 8);
        worst = std::max(worst, std::abs(want - out[i]));
    }
    EXPECT_LE(worst, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, SoxReference,
                         testing::Values(SoxCase{"u8_mono", "-e unsigned -b 8", 1, 0},
                                         SoxCase{"s16_mono", "-e signed -b 16", 1, 0},
                                         SoxCase{"s16_stereo", "-e signed -b 16", 2, 0},
                                         SoxCase{"s24_stereo", "-e signed -b 24", 2, 1},
                                         SoxCase{"s32_mono", "-e signed -b 32", 1, 1}),
                         [](const testing::TestParamInfo<SoxCase>& info) { return std::string(info.param.what); });

} // namespace
} // namespace norv::noise
