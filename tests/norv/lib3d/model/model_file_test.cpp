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

const FilesystemString name("data/models/x.mdl", true);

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
    ASSERT_EQ(bytes.size(), 932u);
    const ModelFile file = read_model_file(bytes.data(), bytes.size(), name);
    EXPECT_EQ(file.positions.count(), 72u);
    EXPECT_EQ(file.normals.count(), 72u);
    EXPECT_EQ(file.uv0.count(), 48u);
    EXPECT_EQ(file.diffuses.count(), 0u);
    ASSERT_EQ(file.indices.count(), 36u);
    EXPECT_EQ(write_model_file(file), bytes);
    for (std::size_t i = 0; i < file.positions.count(); ++i)
        EXPECT_EQ(std::fabs(file.positions[i]), 1.0f);
}

TEST(ModelFile, ValuesAreLittleEndianFloatsAndSignedInts)
{
    std::uint32_t half = 0;
    const float h = -0.5f;
    std::memcpy(&half, &h, 4);
    const std::string bytes = le({1, half, 0, 0, 0, 2, 0xffffffffu, 7});
    const ModelFile file = read_model_file(bytes.data(), bytes.size(), name);
    ASSERT_EQ(file.positions.count(), 1u);
    EXPECT_EQ(file.positions[0], -0.5f);
    ASSERT_EQ(file.indices.count(), 2u);
    EXPECT_EQ(file.indices[0], -1);
    EXPECT_EQ(file.indices[1], 7);
}

TEST(ModelFile, EveryCutOfTheCubeIsRefusedNamingTheFile)
{
    const std::string bytes = shape_file("cube");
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

TEST(ModelFile, AFileLargerThanTheBudgetIsRefusedBeforeItIsRead)
{
    const std::string bytes = le({0, 0, 0, 0, 0});
    // The size alone fails it; the bytes beyond are never touched.
    EXPECT_THROW(read_model_file(bytes.data(), max_model_file_bytes + 1, name), GluckBadResource);
}

TEST(ModelFile, HugeValuesAreKeptAsTheyAre)
{
    const std::string bytes = le({3, 0x7f800000u, 0xff800000u, 0x7fc00000u, 0, 0, 0, 0});
    const ModelFile file = read_model_file(bytes.data(), bytes.size(), name);
    EXPECT_EQ(file.positions[0], std::numeric_limits<float>::infinity());
    EXPECT_EQ(file.positions[1], -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(file.positions[2]));
}

} // namespace
} // namespace norv::lib3d::model
