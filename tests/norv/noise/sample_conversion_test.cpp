/*
 * Checks convert_samples and sample_mask, which carry PCM samples from one width and precision to
 * another. A table of single samples runs through the Conversion suite and is compared byte for
 * byte, while separate tests cover strides, refused descriptions and the mask. Sample bytes are
 * little-endian, so {0x34, 0x92} is the negative 16-bit sample 0x9234.
 */
#include "norv/noise/sample_conversion.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace norv::noise {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ConversionCase {
    const char* what;
    Bytes source;
    int source_bytes;
    int source_bits;
    int output_bits;
    Bytes expected;

    friend void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.what; }
};

class Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Conversion, ConvertsOneSample)
{
    const ConversionCase& c = GetParam();
    // The expected bytes set the output size, which is also passed as the output stride. No
    // expected value contains 0xEE, so a byte left unwritten fails the comparison.
    Bytes out(c.expected.size(), 0xEE);
    ASSERT_TRUE(convert_samples(c.source.data(), c.source_bytes, c.source_bytes, c.source_bits, out.data(),
                                static_cast<int>(out.size()), c.output_bits, 1));
    EXPECT_EQ(out, c.expected);
}

// Narrowing keeps the top bits, and 8-bit output is unsigned again: 0x9234 has the top byte 0x92,
// which becomes 0x12 once zero sits at 128. Bits below the stated precision are cleared, so 0x923F
// at 12 bits gives 0x9230.
INSTANTIATE_TEST_SUITE_P(
    Table, Conversion,
    testing::Values(
        // 8-bit samples are unsigned around 128: (b - 128) * 256.
        ConversionCase{"u8_to_16", {0x00}, 1, 8, 16, {0x00, 0x80}},
        ConversionCase{"u8_silence_to_16", {0x80}, 1, 8, 16, {0x00, 0x00}},
        ConversionCase{"u8_top_to_16", {0xFF}, 1, 8, 16, {0x00, 0x7F}},
        ConversionCase{"u8_to_8", {0x37}, 1, 8, 8, {0x37}},
        ConversionCase{"u8_to_24", {0x81}, 1, 8, 24, {0x00, 0x00, 0x01}},
        ConversionCase{"u8_to_32", {0x7F}, 1, 8, 32, {0x00, 0x00, 0x00, 0xFF}},
        ConversionCase{"s16_to_16", {0x34, 0x92}, 2, 16, 16, {0x34, 0x92}},
        ConversionCase{"s16_to_8", {0x34, 0x92}, 2, 16, 8, {0x12}},
        ConversionCase{"s16_to_32", {0x34, 0x92}, 2, 16, 32, {0x00, 0x00, 0x34, 0x92}},
        ConversionCase{"s12_in_16_loses_low_bits", {0x3F, 0x92}, 2, 12, 16, {0x30, 0x92}},
        ConversionCase{"s24_gives_its_top_two_bytes", {0x56, 0x34, 0x92}, 3, 24, 16, {0x34, 0x92}},
        ConversionCase{"s24_to_24", {0x56, 0x34, 0x92}, 3, 24, 24, {0x56, 0x34, 0x92}},
        ConversionCase{"s20_in_24_to_24", {0x5F, 0x34, 0x92}, 3, 20, 24, {0x50, 0x34, 0x92}},
        ConversionCase{"s32_to_16", {0x78, 0x56, 0x34, 0x92}, 4, 32, 16, {0x34, 0x92}},
        ConversionCase{"s32_to_8", {0x78, 0x56, 0x34, 0x12}, 4, 32, 8, {0x92}},
        ConversionCase{"s32_to_24", {0x78, 0x56, 0x34, 0x92}, 4, 32, 24, {0x56, 0x34, 0x92}},
        ConversionCase{"s32_to_32", {0x78, 0x56, 0x34, 0x92}, 4, 32, 32, {0x78, 0x56, 0x34, 0x92}},
        ConversionCase{"s16_to_12_bits_in_16", {0x3F, 0x92}, 2, 16, 12, {0x30, 0x92}}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.what); });

TEST(SampleConversion, WalksBothStrides)
{
    // Right channel of stereo 16-bit into the second slot of 16-bit frames.
    const Bytes source{1, 0, 2, 0, 3, 0, 4, 0};
    Bytes out(8, 0);
    // Starting 2 bytes in with a stride of 4 reads samples 2 and 4 and writes them at bytes 2 and
    // 6. The zeros left between them show that the other slot is not touched.
    ASSERT_TRUE(convert_samples(source.data() + 2, 4, 2, 16, out.data() + 2, 4, 16, 2));
    EXPECT_EQ(out, (Bytes{0, 0, 2, 0, 0, 0, 4, 0}));
}

TEST(SampleConversion, RefusesDescriptionsItCannotConvert)
{
    const Bytes source(8, 0x11);
    Bytes out(8, 0xEE);
    const struct {
        int bytes, bits, output_bits;
    } refused[] = {{0, 8, 16}, {5, 40, 16}, {2, 0, 16}, {2, 17, 16}, {2, 16, 0}, {2, 16, 33}, {-1, 8, 16}};
    for (const auto& r : refused)
        EXPECT_FALSE(convert_samples(source.data(), 1, r.bytes, r.bits, out.data(), 1, r.output_bits, 4));
    // A refusal has to come before the first write, so the fill is still whole after all the
    // refused calls.
    EXPECT_EQ(out, Bytes(8, 0xEE));
}

TEST(SampleConversion, MaskKeepsTheBitsBothPrecisionsHold)
{
    // The mask is aligned to the top of 32 bits and is as wide as the smaller precision: 12 and 16
    // give twelve set bits, 0xFFF00000.
    EXPECT_EQ(sample_mask(16, 16), 0xFFFF0000u);
    EXPECT_EQ(sample_mask(12, 16), 0xFFF00000u);
    EXPECT_EQ(sample_mask(32, 32), 0xFFFFFFFFu);
    EXPECT_EQ(sample_mask(1, 32), 0x80000000u);
}

} // namespace
} // namespace norv::noise
