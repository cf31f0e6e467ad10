/*
 * Checks the WAV reader against files put together in memory. Byte strings come from the Wav
 * builder, are patched or cut where a case asks for it, and go through read(), which returns a
 * WavFile to compare. A table covers which headers are accepted and how many data bytes are kept;
 * separate tests cover the format fields, a chunk after the data, truncation at each length and
 * random input. The shared strings are constants built at start-up, and plain is made from
 * four_samples, so it has to be defined after it.
 */
#include "norv/noise/wav_file.h"

#include <cctype>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/noise/sound_content.h"
#include "norv/resource/memory_resource.h"

namespace norv::noise {
namespace {

using testing_support::chunk;
using testing_support::samples16;
using testing_support::Wav;

WavFile read(const std::string& bytes)
{
    // The stream is gone once this returns, so the tests look at a WavFile that has outlived its
    // source.
    resource::MemoryResource stream(std::vector<char>(bytes.begin(), bytes.end()));
    return read_wav_file(stream);
}

// Four 16-bit samples make the 8 data bytes that an uncut file must yield.
const std::string four_samples = samples16({1, -2, 3, -4});

struct StructureCase {
    const char* what;
    std::string bytes;
    bool valid;
    std::size_t data_bytes;

    // GoogleTest finds this by argument-dependent lookup and prints the case's description;
    // without it a failure would show the struct's raw bytes.
    friend void PrintTo(const StructureCase& c, std::ostream* out) { *out << c.what; }
};

class WavStructure : public testing::TestWithParam<StructureCase> {};

TEST_P(WavStructure, ParsesOrRefuses)
{
    const WavFile file = read(GetParam().bytes);
    EXPECT_EQ(file.valid, GetParam().valid);
    if (GetParam().valid) {
        EXPECT_EQ(file.data.size(), GetParam().data_bytes);
    }
}

// Overwrites as many bytes as with holds, so the length and all later offsets stay as they were.
// An at past the end throws std::out_of_range.
std::string replaced(std::string bytes, std::size_t at, const std::string& with)
{
    return bytes.replace(at, with.size(), with);
}

// Its layout gives the offsets used in the table: RIFF at 0, WAVE at 8, the format chunk's name at
// 12 and its size at 16, the data chunk at 36 and the samples from 44 on.
const std::string plain = Wav().data(four_samples).bytes();

// The size \x0e is 14, two short of a format chunk's 16 bytes. Three extra format bytes make 19,
// an odd size, so a pad byte follows that must be stepped over to find the data. A chunk before
// the data that overruns the file is refused, but an overrunning data chunk is cut to what is
// there: 44 + 5 bytes leave 5. The rates stand on both sides of each limit: 99 and 100, 200000 and
// 200001.
INSTANTIATE_TEST_SUITE_P(
    Table, WavStructure,
    testing::Values(
        StructureCase{"plain", plain, true, 8},
        StructureCase{"format chunk of 18 bytes", Wav().data(four_samples).format_extra(std::string(2, '\0')).bytes(), true, 8},
        StructureCase{"list chunk before data",
                      Wav().data(four_samples).before_data(chunk("LIST", "INFOISFT")).bytes(), true, 8},
        StructureCase{"odd chunk with its pad byte",
                      Wav().data(four_samples).before_data(chunk("note", "abc") + '\0').bytes(), true, 8},
        StructureCase{"odd format chunk with its pad byte",
                      Wav().data(four_samples).format_extra(std::string("\0\0\0\0", 3) + '\0').bytes(), true, 8},
        StructureCase{"missing RIFF", replaced(plain, 0, "RIFX"), false, 0},
        StructureCase{"missing WAVE", replaced(plain, 8, "AVI "), false, 0},
        StructureCase{"missing fmt", replaced(plain, 12, "fmt_"), false, 0},
        StructureCase{"format chunk shorter than 16 bytes", replaced(plain, 16, std::string("\x0e\0\0\0", 4)), false,
                      0},
        StructureCase{"no data chunk", plain.substr(0, 36), false, 0},
        StructureCase{"chunk before data longer than the file",
                      Wav().data(four_samples).before_data(chunk("LIST", "", 0xFFFFFFF0u)).bytes(), false, 0},
        StructureCase{"data chunk declaring 4 GB keeps the bytes present",
                      Wav().data(four_samples).data_size(0xFFFFFFFFu).bytes(), true, 8},
        StructureCase{"data chunk cut short keeps the bytes present",
                      Wav().data(four_samples).bytes().substr(0, 44 + 5), true, 5},
        StructureCase{"zero channels", Wav().channels(0).data(four_samples).bytes(), false, 0},
        StructureCase{"zero block align", Wav().block_align(0).data(four_samples).bytes(), false, 0},
        StructureCase{"five bytes a sample", Wav().block_align(5).bits(40).data(four_samples).bytes(), false,
                      0},
        StructureCase{"zero bits", Wav().bits(0).data(four_samples).bytes(), false, 0},
        StructureCase{"more bits than the container holds", Wav().bits(17).data(four_samples).bytes(), false,
                      0},
        StructureCase{"block align not a multiple of the channels",
                      Wav().channels(2).block_align(3).bits(8).data(four_samples).bytes(), false, 0},
        StructureCase{"sample rate above the signed range", Wav().rate(0x80000000u).data(four_samples).bytes(),
                      false, 0},
        StructureCase{"sample rate of 0 Hz", Wav().rate(0).data(four_samples).bytes(), false, 0},
        StructureCase{"sample rate of 1 Hz", Wav().rate(1).data(four_samples).bytes(), false, 0},
        StructureCase{"sample rate just below the mixer's", Wav().rate(99).data(four_samples).bytes(), false, 0},
        StructureCase{"lowest sample rate the mixer plays", Wav().rate(100).data(four_samples).bytes(), true, 8},
        StructureCase{"highest sample rate the mixer plays", Wav().rate(200000).data(four_samples).bytes(), true, 8},
        StructureCase{"sample rate just above the mixer's", Wav().rate(200001).data(four_samples).bytes(), false,
                      0}),
    [](const testing::TestParamInfo<StructureCase>& info) {
        // GoogleTest accepts letters, digits and underscores in a test name. Names must also be
        // unique, so two descriptions that differ in punctuation alone would clash.
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        return name;
    });

TEST(WavFile, KeepsTheFormatFields)
{
    // Two channels in a 6-byte block give 3 bytes a sample, and 20 bits fit into those 24. The
    // single data byte is less than one block, and the file still counts as valid.
    const WavFile file = read(Wav().channels(2).rate(44100).block_align(6).bits(20).data("x").bytes());
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(file.channels, 2);
    EXPECT_EQ(file.sample_rate, 44100);
    EXPECT_EQ(file.block_align, 6);
    EXPECT_EQ(file.bits_per_sample, 20);
    EXPECT_EQ(file.bytes_per_sample, 3);
}

TEST(WavFile, ReadsNothingAfterTheDataChunk)
{
    const WavFile file = read(Wav().data(four_samples).bytes() + chunk("LIST", "trailing"));
    ASSERT_TRUE(file.valid);
    EXPECT_EQ(file.data, four_samples);
}

// Every prefix of a file with every kind of chunk: no crash, no read past
// the bytes, and data only from the bytes present.
TEST(WavFile, EveryTruncationIsSafe)
{
    // 36 bytes of RIFF header and format chunk, 12 of padded LIST chunk, 8 of data chunk header
    // and 16 of samples: 72 in all.
    const std::string whole = Wav()
                                  .channels(2)
                                  .block_align(4)
                                  .data(four_samples + four_samples)
                                  .before_data(chunk("LIST", "abc") + '\0')
                                  .bytes();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const WavFile file = read(whole.substr(0, length));
        EXPECT_LE(file.data.size(), length) << length;
        // A prefix turns valid once the data chunk's header is complete, at 56 of the 72 bytes,
        // even though no sample has arrived yet.
        EXPECT_EQ(file.valid, length >= whole.size() - 16) << length;
    }
}

TEST(WavFile, GarbageIsNotASound)
{
    // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
    std::mt19937 random(17);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 200, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        // Half the rounds keep a believable header so the chunk walk runs.
        if (round % 2 == 0 && bytes.size() >= 16)
            bytes.replace(0, 16, plain.substr(0, 16));
        // The 16 bytes kept end with the format chunk's name, which leaves its size and everything
        // behind it random.
        const WavFile file = read(bytes);
        EXPECT_LE(file.data.size(), bytes.size());
    }
}

} // namespace
} // namespace norv::noise
