// How the decoder finds its frames and what it makes of streams that are
// cut, prefixed, corrupted or not MP3 at all.

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "mp3_streams.h"

namespace norv::noise::mp3::testing {
namespace {

// Gives each test a freshly encoded stream, its undamaged decode as the yardstick, and the byte
// offset of each frame. Tests damage copies or build new streams and compare the result with the
// yardstick. A skip or a fatal failure in SetUp keeps the test body from running, so bodies may
// rely on more than 40 frames being there.
class Mp3StreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tools_installed()) GTEST_SKIP() << "sox, lame or mpg123 is not installed";
        stream = make_stream(folder, 44100, 2, "-b 128 -m j");
        ASSERT_FALSE(stream.empty());
        clean = decode(stream);
        ASSERT_FALSE(clean.empty());
        offsets = frame_offsets(stream);
        ASSERT_GT(offsets.size(), 40u);
    }

    std::vector<char> with_prefix(const std::vector<char>& prefix) const {
        std::vector<char> result = prefix;
        result.insert(result.end(), stream.begin(), stream.end());
        return result;
    }

    norv::testing_support::TempFolder folder;
    std::vector<char> stream;
    std::vector<std::int16_t> clean;
    std::vector<std::size_t> offsets;
};

// Most significant byte first, the order in which frame_offsets() puts a header together:
// 0xFFFB9064 becomes FF FB 90 64.
std::vector<char> header_bytes(std::uint32_t word) {
    return {char(word >> 24), char(word >> 16), char(word >> 8), char(word)};
}

// Bytes that hold 0xFF often but never a header this decoder could read.
std::vector<char> junk(std::size_t size) {
    std::vector<char> bytes(size);
    // A fixed seed gives the same bytes on every run. The bytes are taken from bit 16 up because
    // the low bits of such a generator repeat after short periods.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = i % 7 == 0 ? char(0xFF) : char(state >> 16);
        // Clearing bit 4 after an 0xFF breaks the 12-bit sync, as in the 0xFFE38064 case below.
        // The test looks at the previous byte in its final form, so two 0xFF never stand side by
        // side: the second becomes 0xEF.
        if (i > 0 && std::uint8_t(bytes[i - 1]) == 0xFF) bytes[i] = char(std::uint8_t(bytes[i]) & 0xEF);
    }
    return bytes;
}

TEST(Mp3FrameHeaderTest, OnlyLayerThreeHeadersOfListedRatesAreUsable) {
    const struct {
        const char* what;
        std::uint32_t word;
        bool usable;
    } cases[] = {
        {"MPEG-1 128 kbit/s 44.1 kHz joint stereo", 0xFFFB9064, true},
        {"MPEG-2 64 kbit/s 22.05 kHz", 0xFFF38064, true},
        {"free format", 0xFFFB0064, false},
        {"bit-rate index 15", 0xFFFBF064, false},
        {"sample-rate index 3", 0xFFFB9C64, false},
        {"Layer I", 0xFFFF9064, false},
        {"Layer II", 0xFFFD9064, false},
        {"layer field 0", 0xFFF99064, false},
        {"11-bit sync of MPEG-2.5", 0xFFE38064, false},
        {"no sync", 0xFF7B9064, false},
    };
    for (const auto& c : cases) EXPECT_EQ(FrameHeader::is_usable(c.word), c.usable) << c.what;
}

// The length is 144 x bit rate / sample rate, rounded down: 144 x 128000 / 44100 = 417.96 gives
// 417, and the padding bit in 0x92 adds one. MPEG-2 frames hold one granule and use 72: 72 x 64000
// / 22050 = 208.98 gives 208. Main data is what remains after the 4 header bytes, the side
// information (32 bytes in MPEG-1 stereo, 17 in mono) and 2 bytes of CRC if there is one.
TEST(Mp3FrameHeaderTest, FrameLengthsFollowBitRateSampleRateAndPadding) {
    FrameHeader header;
    header.decode(0xFFFB9064);
    EXPECT_EQ(header.frame_length, 417);
    EXPECT_EQ(header.main_data_slots, 417 - 4 - 32);
    header.decode(0xFFFB9264);
    EXPECT_EQ(header.frame_length, 418);
    header.decode(0xFFFAE8C4); // 320 kbit/s at 32 kHz, mono, CRC
    EXPECT_EQ(header.frame_length, 1440);
    EXPECT_EQ(header.main_data_slots, 1440 - 4 - 17 - 2);
    header.decode(0xFFF38064);
    EXPECT_EQ(header.frame_length, 208);
    EXPECT_EQ(header.granules(), 1);
}

TEST_F(Mp3StreamTest, PrefixesThatHoldNoUsableHeaderAreSkipped) {
    const struct {
        const char* what;
        std::vector<char> prefix;
    } cases[] = {
        {"junk", junk(3000)},
        {"free-format header", header_bytes(0xFFFB0064)},
        {"bit-rate index 15", header_bytes(0xFFFBF064)},
        {"sample-rate index 3", header_bytes(0xFFFB9C64)},
        {"Layer I at 448 kbit/s and 32 kHz, longer than a frame buffer", header_bytes(0xFFFFE800)},
    };
    // The four-byte prefixes touch the first real frame. A decoder that jumped ahead by a length
    // worked out from the rejected header would lose that frame and come out short of the clean
    // decode.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(decode(with_prefix(c.prefix)) == clean);
    }
}

TEST_F(Mp3StreamTest, AnId3v2TagIsSkippedByItsSizeEvenWhenItHoldsHeaders) {
    // The tag's body holds a readable header of another sample rate: a
    // search through the tag would take it as the first header and refuse
    // every real frame after it.
    std::vector<char> body = header_bytes(0xFFFB9464);
    body.resize(1000, char(0xFF));
    // The tag stores its size in four bytes of seven bits each and leaves out its own ten-byte
    // header: 1000 = 7 x 128 + 104 is written as 0, 0, 7, 104, and the first frame starts at byte
    // 1010.
    const std::size_t size = body.size();
    std::vector<char> tag = {'I', 'D', '3', 3, 0, 0, char(size >> 21 & 0x7F), char(size >> 14 & 0x7F),
                             char(size >> 7 & 0x7F), char(size & 0x7F)};
    tag.insert(tag.end(), body.begin(), body.end());
    Decoder decoder(std::make_unique<norv::resource::MemoryResource>(with_prefix(tag)));
    EXPECT_EQ(decoder.frequency(), 44100);
    EXPECT_TRUE(decode(with_prefix(tag)) == clean);
}

TEST_F(Mp3StreamTest, AFalseSyncOfAnotherSampleRateBetweenFramesIsSkipped) {
    std::vector<char> changed = stream;
    // The word is a valid 48 kHz header, so only the rate set by the first frame can rule it out.
    // Taken as a frame it would cover 384 bytes, the 40 inserted ones and 344 of the real frame
    // 10. Equality with the clean decode also shows that the bit reservoir survives the gap.
    std::vector<char> inserted = header_bytes(0xFFFB9464);
    inserted.resize(40, 0);
    changed.insert(changed.begin() + std::ptrdiff_t(offsets[10]), inserted.begin(), inserted.end());
    EXPECT_TRUE(decode(changed) == clean);
}

TEST_F(Mp3StreamTest, AStreamCutBeforeAFrameThatNeedsTheReservoirRecovers) {
    // The first frame from the 5th on whose main data begins in earlier frames.
    std::size_t cut = 0;
    // Zero can mean "not found" because a frame from the 5th on never starts at offset 0.
    for (std::size_t frame = 5; frame < offsets.size() && !cut; ++frame) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data() + offsets[frame]);
        // The side information opens with a 9-bit count of bytes to reach back: all of byte 4 and
        // the top bit of byte 5. This holds because the stream is encoded without a CRC, which
        // would sit between header and side information.
        if ((bytes[4] << 1 | bytes[5] >> 7) > 0) cut = offsets[frame];
    }
    ASSERT_NE(cut, 0u);
    const std::vector<char> rest(stream.begin() + std::ptrdiff_t(cut), stream.end());
    const std::vector<std::int16_t> decoded = decode(rest);
    const std::vector<std::int16_t> expected = reference(folder, rest);

    // No samples for the frame whose main data was cut away.
    const std::size_t frame_samples = 1152 * 2;
    const std::size_t frames_left = offsets.size() - std::size_t(std::find(offsets.begin(), offsets.end(), cut) - offsets.begin());
    ASSERT_EQ(decoded.size(), (frames_left - 1) * frame_samples);
    // Past the frame that restarts the overlap, it matches the reference.
    const std::size_t compared = decoded.size() - frame_samples;
    ASSERT_GE(expected.size(), compared);
    // Both outputs are lined up at their ends, since the two decoders may give different amounts
    // for the lost frame at the start. The size check above keeps the subtraction from wrapping.
    const Agreement agreement = compare(decoded.data() + frame_samples, expected.data() + expected.size() - compared, compared);
    EXPECT_GE(agreement.within_two, 0.999);
    EXPECT_GE(agreement.snr, 80.0);
}

// Writes count bits of value at a bit position of a frame's side information.
void put_bits(std::vector<char>& stream, std::size_t frame, int position, int count, std::uint32_t value) {
    for (int i = 0; i < count; ++i) {
        const int bit = position + i;
        // Bits count from the top of each byte, starting after the 4-byte header, so the frame
        // must have no CRC. Position 53 lands in byte 6 of the side information with mask 0x04,
        // the bit that window_switching reads below.
        auto& byte = reinterpret_cast<std::uint8_t&>(stream[frame + 4 + std::size_t(bit / 8)]);
        const std::uint8_t mask = std::uint8_t(0x80 >> (bit % 8));
        byte = (value >> (count - 1 - i)) & 1 ? byte | mask : byte & ~mask;
    }
}

TEST_F(Mp3StreamTest, CorruptSideInformationSpoilsOnlyItsOwnFrame) {
    // In MPEG-1 stereo side information the first granule of the first
    // channel starts at bit 20: part2_3_length, big_values at 32, global
    // gain, scalefac_compress, window switching at 53, then for long blocks
    // three table selections at 54 and the region counts at 69.
    std::size_t frame = 10;
    // The fields from bit 54 on have the long-block layout only where this bit is clear, so the
    // search passes over frames that switch windows. Stopping three frames before the end leaves
    // samples to compare after the damage.
    const auto window_switching = [&](std::size_t f) {
        return (std::uint8_t(stream[offsets[f] + 4 + 6]) >> 2) & 1;
    };
    while (frame < offsets.size() - 3 && window_switching(frame)) ++frame;
    ASSERT_LT(frame, offsets.size() - 3);
    // The reach-back count and part2_3_length stay as they were, so later frames still find their
    // main data in the right place and the damage cannot spread through the reservoir.
    std::vector<char> changed = stream;
    put_bits(changed, offsets[frame], 32, 9, 511); // 1022 values for 576 lines
    put_bits(changed, offsets[frame], 54, 5, 4);   // table 4 does not exist
    put_bits(changed, offsets[frame], 59, 5, 14);  // neither does 14
    put_bits(changed, offsets[frame], 64, 5, 31);  // 13 linbits
    put_bits(changed, offsets[frame], 69, 4, 15);  // regions past the last band
    put_bits(changed, offsets[frame], 73, 3, 7);
    const std::vector<std::int16_t> decoded = decode(changed);
    // Equal sizes are required first, because the std::equal calls below take no end for the clean
    // samples.
    ASSERT_EQ(decoded.size(), clean.size());
    // The frame itself, its overlap into the next one and the synthesis
    // history may differ; from two frames on the output is untouched.
    const std::size_t from = (frame + 2) * 1152 * 2;
    EXPECT_TRUE(std::equal(decoded.begin() + std::ptrdiff_t(from), decoded.end(), clean.begin() + std::ptrdiff_t(from)));
    EXPECT_TRUE(std::equal(decoded.begin(), decoded.begin() + std::ptrdiff_t(frame * 1152 * 2), clean.begin()));
}

TEST_F(Mp3StreamTest, ATruncatedStreamGivesTheWholeFramesBeforeTheCut) {
    // The sizes fall short of a header, hold just a header, end inside the first frame, lie at a
    // frame's length without and with padding, and cut into later frames, down to losing one last
    // byte. An empty result is accepted: it is a whole number of frames and a prefix of the clean
    // decode.
    for (std::size_t size : {std::size_t(3), std::size_t(4), std::size_t(100), std::size_t(417), std::size_t(418),
                             std::size_t(1000), std::size_t(4321), stream.size() - 1}) {
        SCOPED_TRACE(size);
        const std::vector<char> cut(stream.begin(), stream.begin() + std::ptrdiff_t(size));
        const std::vector<std::int16_t> decoded = decode(cut);
        ASSERT_LE(decoded.size(), clean.size());
        EXPECT_EQ(decoded.size() % (1152 * 2), 0u);
        EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), clean.begin()));
    }
}

TEST_F(Mp3StreamTest, WindowSizesDoNotChangeTheOutput) {
    // One sample frame at a time, one more than a granule of 576, exactly a frame, and several
    // frames at once. Where the window divides the length evenly, as 1 and 1152 do, the loop ends
    // on a further call that returns 0.
    for (int window : {1, 577, 1152, 5000}) {
        SCOPED_TRACE(window);
        Decoder decoder(std::make_unique<norv::resource::MemoryResource>(stream));
        std::vector<std::int16_t> samples;
        std::vector<std::int16_t> buffer(std::size_t(window) * 2);
        int frames = 0;
        do {
            frames = decoder.fill(buffer.data(), window);
            samples.insert(samples.end(), buffer.begin(), buffer.begin() + frames * 2);
        } while (frames == window);
        EXPECT_TRUE(samples == clean);
    }
}

TEST_F(Mp3StreamTest, ARewoundStreamPlaysAgainFromItsFirstFrame) {
    Decoder decoder(std::make_unique<norv::resource::MemoryResource>(stream));
    // Room for one sample frame more than the stream holds, so the fill below has to stop at the
    // end of the stream by itself.
    std::vector<std::int16_t> buffer(clean.size() + 2);
    ASSERT_EQ(decoder.fill(buffer.data(), int(buffer.size() / 2)), int(clean.size() / 2));
    EXPECT_EQ(decoder.fill(buffer.data(), 100), 0);
    decoder.rewind();
    ASSERT_EQ(decoder.fill(buffer.data(), int(buffer.size() / 2)), int(clean.size() / 2));
    // The filters carry on from the end, so the first two frames blend it in.
    const std::ptrdiff_t settled = 2 * 1152 * 2;
    EXPECT_TRUE(std::equal(clean.begin() + settled, clean.end(), buffer.begin() + settled));
}

TEST_F(Mp3StreamTest, TheLengthIsEstimatedFromTheStreamSizeAndFrameLength) {
    Decoder decoder(std::make_unique<norv::resource::MemoryResource>(stream));
    const int frames = int(stream.size()) / 417;
    // 417 is the length of an unpadded frame and 26.12245 ms lasts 1152 samples at 44.1 kHz. The
    // constant is slightly above the exact quotient, so truncation gives whole frames: 76 frames
    // make 87552, not 87551.
    EXPECT_EQ(decoder.estimate_length(), int(frames * 26.12245 / 1000.0 * 44100));
}

TEST(Mp3InfoFrameTest, TheEncodersInfoFrameDecodesAsOneFrameOfSilence) {
    if (!tools_installed()) GTEST_SKIP() << "sox, lame or mpg123 is not installed";
    norv::testing_support::TempFolder folder;
    // -T writes the Info frame again, which mpg123 skips.
    const std::vector<char> stream = make_stream(folder, 44100, 2, "-b 128 -m j -T");
    ASSERT_FALSE(stream.empty());
    const std::vector<std::int16_t> expected = reference(folder, stream);
    const std::vector<std::int16_t> decoded = decode(stream);
    const std::size_t frame = 1152 * 2;
    // The decoder plays the Info frame like any other, so its output is one frame longer and the
    // comparison below starts after that frame.
    ASSERT_EQ(decoded.size(), expected.size() + frame);
    EXPECT_TRUE(std::all_of(decoded.begin(), decoded.begin() + std::ptrdiff_t(frame), [](std::int16_t s) { return s == 0; }));
    const Agreement agreement = compare(decoded.data() + frame, expected.data(), expected.size());
    EXPECT_GE(agreement.within_two, 0.999);
    EXPECT_GE(agreement.snr, 80.0);
}

TEST(Mp3HostileStreamTest, StreamsWithoutFramesEndQuietly) {
    const std::uint32_t word = 0xFFFB9064;
    std::vector<char> headers_only;
    for (int i = 0; i < 50; ++i) {
        const std::vector<char> header = header_bytes(word);
        headers_only.insert(headers_only.end(), header.begin(), header.end());
        // 4 + 413 bytes make exactly the 417 of this header, so each header follows directly on
        // the last frame. Zeroed side information reaches back for nothing and gives the granules
        // no coded bits, hence silence.
        headers_only.resize(headers_only.size() + 413, 0);
    }
    const struct {
        const char* what;
        std::vector<char> bytes;
        bool valid;
    } cases[] = {
        {"empty", {}, false},
        {"three bytes", {char(0xFF), char(0xFB), char(0x90)}, false},
        {"a header without its frame", header_bytes(word), false},
        {"two megabytes of 0xFF", std::vector<char>(2 << 20, char(0xFF)), false},
        {"an ID3 tag larger than the stream", {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F, char(0xFF), char(0xFB), char(0x90), 0x64}, false},
        {"junk", junk(1 << 16), false},
        {"frames of zeros", headers_only, true},
    };
    // The oversized tag claims 2^28 - 1 bytes, so the header behind it counts as part of the tag.
    // For streams that are not valid decode() returns nothing and the check for zeros holds
    // trivially; it tests samples only for the frames of zeros.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Decoder decoder(std::make_unique<norv::resource::MemoryResource>(c.bytes));
        EXPECT_EQ(decoder.is_valid(), c.valid);
        const std::vector<std::int16_t> samples = decode(c.bytes);
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
    }
}

} // namespace
} // namespace norv::noise::mp3::testing
