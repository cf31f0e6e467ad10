/*
 * Checks read_model_file() and write_model_file() on a cube and on small files put together word
 * by word with le(). A file is five blocks in fixed order, Positions, Normals, UV0, Diffuses and
 * Indices, each a 32-bit count followed by that many 32-bit values, so le({0, 0, 0, 0, 0}) is five
 * empty blocks. A file that is cut, damaged or does not hold together must end in a
 * GluckBadResource, and the tests compare its texts to see that the right check refused it.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "model_stage.h"
#include "norv/core/gluck.h"

namespace norv::lib3d::model {
namespace {

using testing_support::shape_file;

// The bytes come from memory; the name is passed along so that a failure can say which file is
// bad.
const FilesystemString name("data/models/x.mdl", true);

// Writes each word with its lowest byte first, whatever the byte order of the machine: le({3})
// gives the bytes 3, 0, 0, 0.
std::string le(std::initializer_list<std::uint32_t> words)
{
    std::string bytes;
    for (std::uint32_t w : words) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(w >> shift & 0xff));
    }
    return bytes;
}

TEST(ModelFile, TheCubeHasTheSizeTheFormatGivesAndReadsBack)
{
    const std::string bytes = shape_file("cube");
    // Five counts and 72 + 72 + 48 + 0 + 36 = 228 values make 233 words of 4 bytes, which is 932.
    ASSERT_EQ(bytes.size(), 932u);
    const ModelFile file = read_model_file(bytes.data(), bytes.size(), name);
    EXPECT_EQ(file.positions.count(), 72u);
    EXPECT_EQ(file.normals.count(), 72u);
    EXPECT_EQ(file.uv0.count(), 48u);
    EXPECT_EQ(file.diffuses.count(), 0u);
    ASSERT_EQ(file.indices.count(), 36u);
    // Writing what was read must give the same bytes again, so neither direction may drop or
    // change a value.
    EXPECT_EQ(write_model_file(file), bytes);
    for (std::size_t i = 0; i < file.positions.count(); ++i)
        EXPECT_EQ(std::fabs(file.positions[i]), 1.0f);
}

TEST(ModelFile, ValuesAreLittleEndianFloatsAndSignedInts)
{
    std::uint32_t half = 0;
    const float h = -0.5f;
    std::memcpy(&half, &h, 4);
    // Nine position values, three empty blocks, then three indices. The words are spelt out so
    // that the layout is tested without write_model_file().
    const std::string bytes = le({9, half, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 0, 1});
    const ModelFile file = read_model_file(bytes.data(), bytes.size(), name);
    ASSERT_EQ(file.positions.count(), 9u);
    EXPECT_EQ(file.positions[0], -0.5f);
    ASSERT_EQ(file.indices.count(), 3u);
    EXPECT_EQ(file.indices[0], 2);
    EXPECT_EQ(file.indices[2], 1);
    // Indices are signed: all bits set is -1, before the first vertex.
    const std::string minus_one = le({3, 0, 0, 0, 0, 0, 0, 1, 0xffffffffu});
    try {
        read_model_file(minus_one.data(), minus_one.size(), name);
        ADD_FAILURE() << "the index -1 was read";
    } catch (const GluckBadResource& failure) {
        EXPECT_EQ(failure.get_what(), "Model file damaged: an index names a vertex the file does not hold");
    }
}

TEST(ModelFile, EveryCutOfTheCubeIsRefusedNamingTheFile)
{
    const std::string bytes = shape_file("cube");
    // The cuts fall inside counts, inside values and between blocks, and none may pass. The bytes
    // after the cut are still in memory, so only the size tells the reader where to stop.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        try {
            read_model_file(bytes.data(), size, name);
            ADD_FAILURE() << "a cube cut to " << size << " bytes was read";
        } catch (const GluckBadResource& failure) {
            EXPECT_EQ(failure.get_resource().get_text(), "data/models/x.mdl");
            EXPECT_EQ(failure.get_where(), "norv::lib3d::model::read_model_file");
        }
    }
}

TEST(ModelFile, DamagedFilesAreRefused)
{
    // 0x40000000 values of 4 bytes are 2 to the power of 32 bytes, which becomes 0 in 32-bit
    // arithmetic, so a size check must not multiply that way. Bytes left after the Indices block
    // are refused too, be it a whole word or two letters.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a count of 4 G values", le({0xffffffffu, 0, 0, 0, 0})},
        {"a count just past the bytes", le({5, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"a later count past the bytes", le({0, 0, 0x40000000u, 0, 0})},
        {"bytes after the last block", le({0, 0, 0, 0, 0, 0})},
        {"a half word at the end", le({0, 0, 0, 0, 0}) + "ab"},
        {"text", "Hello, this is not a model file at all"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(read_model_file(c.bytes.data(), c.bytes.size(), name), GluckBadResource) << c.what;
}

TEST(ModelFile, MeshesThatDoNotHoldTogetherAreRefused)
{
    // The blocks themselves are complete here; it is their content that does not fit. A vertex has
    // three position values, so ten or two leave one incomplete. Six values make vertices 0 and 1,
    // which puts index 2 one past the end. 0x80000000 is negative as a signed index.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"ten position values", le({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "the Positions block does not hold whole vertices"},
        {"two position values and no indices", le({2, 0, 0, 0, 0, 0, 0}),
         "the Positions block does not hold whole vertices"},
        {"an index one past the vertices", le({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 2}),
         "an index names a vertex the file does not hold"},
        {"a negative index", le({3, 0, 0, 0, 0, 0, 0, 3, 0, 0x80000000u, 0}),
         "an index names a vertex the file does not hold"},
        {"indices without vertices", le({0, 0, 0, 0, 3, 0, 0, 0}), "an index names a vertex the file does not hold"},
    };
    for (const auto& c : cases) {
        try {
            read_model_file(c.bytes.data(), c.bytes.size(), name);
            ADD_FAILURE() << c.what << " was read";
        } catch (const GluckBadResource& failure) {
            EXPECT_EQ(failure.get_what(), String("Model file damaged: ") + c.reason) << c.what;
        }
    }
    // The last vertex is a vertex like the others.
    const std::string last = le({6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 1, 0});
    // With two vertices 1 is the highest index allowed, so the limit must not be drawn one too
    // low.
    EXPECT_EQ(read_model_file(last.data(), last.size(), name).indices[0], 1);
}

TEST(ModelFile, AFileLargerThanTheBudgetIsRefusedBeforeItIsRead)
{
    // Only 20 bytes exist, while the size passed below is one more than the limit.
    const std::string bytes = le({0, 0, 0, 0, 0});
    // The size alone fails it; the bytes beyond are never touched.
    EXPECT_THROW(read_model_file(bytes.data(), max_model_file_bytes + 1, name), GluckBadResource);
}

TEST(ModelFile, ACountOneValuePastTheBytesLeftIsRefusedForItself)
{
    // Three values claimed where two are left, in the first block and in a
    // later one: nothing after the count may make up for it.
    const struct {
        const char* block;
        std::string bytes;
    } cases[] = {
        {"Positions", le({3, 0, 0})},
        {"Normals", le({0, 3, 0, 0})},
        {"Indices", le({0, 0, 0, 0, 3, 0, 0})},
    };
    for (const auto& c : cases) {
        try {
            read_model_file(c.bytes.data(), c.bytes.size(), name);
            ADD_FAILURE() << "the " << c.block << " block was read";
        } catch (const GluckBadResource& failure) {
            // The text must name the block with the bad count. A reader that went on and failed at
            // a later block would give another name.
            EXPECT_EQ(failure.get_what(), String("Model file damaged: the ") + c.block +
                                              " block runs past the end of the file");
        }
    }
}

TEST(ModelFile, ValuesThatAreNotFiniteAreRefusedInEveryBlockOfFloats)
{
    // A float with all exponent bits set is infinite if the remaining bits below the sign are 0,
    // and otherwise not a number. The Diffuses case uses another such pattern, with the sign set,
    // so comparing with one fixed pattern is not enough.
    const std::uint32_t infinity = 0x7f800000u;
    const std::uint32_t minus_infinity = 0xff800000u;
    const std::uint32_t nan = 0x7fc00000u;
    const struct {
        const char* block;
        std::string bytes;
    } cases[] = {
        {"Positions", le({3, 0, nan, 0, 0, 0, 0, 0})},
        {"Normals", le({0, 3, 0, 0, infinity, 0, 0, 0})},
        {"UV0", le({0, 0, 2, minus_infinity, 0, 0, 0})},
        {"Diffuses", le({0, 0, 0, 1, 0xffc00001u, 0})},
    };
    for (const auto& c : cases) {
        try {
            read_model_file(c.bytes.data(), c.bytes.size(), name);
            ADD_FAILURE() << "the " << c.block << " block was read";
        } catch (const GluckBadResource& failure) {
            EXPECT_EQ(failure.get_what(),
                      String("Model file damaged: a value of the ") + c.block + " block is not finite");
            EXPECT_EQ(failure.get_resource().get_text(), "data/models/x.mdl");
        }
    }
    // The largest finite floats are numbers like any other.
    const std::string largest = le({3, 0x7f7fffffu, 0xff7fffffu, 1, 0, 0, 0, 0});
    const ModelFile file = read_model_file(largest.data(), largest.size(), name);
    EXPECT_EQ(file.positions[0], std::numeric_limits<float>::max());
    EXPECT_EQ(file.positions[1], -std::numeric_limits<float>::max());
    // The word 1 is the smallest float above zero; it must arrive as it is and not be rounded to
    // 0.
    EXPECT_EQ(file.positions[2], std::numeric_limits<float>::denorm_min());
}

} // namespace
} // namespace norv::lib3d::model
