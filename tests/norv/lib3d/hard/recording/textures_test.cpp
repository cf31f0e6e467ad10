/*
 * Checks the levels and faces of recording textures: their sizes, the memory that lock hands out
 * and get_pixels shows again, and when a texture counts as loaded. Pixels are written between lock
 * and unlock of the same level, and locking a level or face that does not exist gives null.
 */
#include "norv/lib3d/hard/recording/texture.h"

#include <memory>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/recording/hardware.h"

namespace norv::lib3d::hard::recording {
namespace {

class RecordingTextureTest : public ::testing::Test {
protected:
    Hardware hardware{"test"};
};

TEST_F(RecordingTextureTest, LevelsHaveTheRoundedSizeHalvedAndKeepWhatWasWritten)
{
    const auto texture = hardware.create_texture(3, 0, 100, 60);
    struct Case {
        int level;
        int pitch;
        std::size_t bytes;
    };
    // 100 x 60 rounds up to 128 x 64, and each further level halves both sides. At four bytes a
    // pixel, level 0 has a pitch of 128 * 4 = 512.
    const Case cases[] = {{0, 512, 128 * 64 * 4}, {1, 256, 64 * 32 * 4}, {2, 128, 32 * 16 * 4}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.level);
        int pitch = 0;
        std::uint8_t* pixels = texture->lock(row.level, pitch);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pitch, row.pitch);
        // Writing the very last byte shows that the locked memory covers the whole level.
        pixels[row.bytes - 1] = 0xab;
        texture->unlock(row.level);
        const std::vector<std::uint8_t>& kept = static_cast<Texture&>(*texture).get_pixels(row.level);
        ASSERT_EQ(kept.size(), row.bytes);
        EXPECT_EQ(kept.back(), 0xab);
    }
    int pitch = 0;
    EXPECT_EQ(texture->lock(3, pitch), nullptr);
    EXPECT_EQ(texture->lock(-1, pitch), nullptr);
}

TEST_F(RecordingTextureTest, UnlockingALevelItHasLoadsTheTexture)
{
    const auto texture = hardware.create_texture(1, 0, 8, 8);
    // A texture with one level has only level 0, so this unlock must leave it unloaded.
    texture->unlock(1);
    EXPECT_FALSE(texture->is_loaded());
    texture->unlock(0);
    EXPECT_TRUE(texture->is_loaded());
    static_cast<Texture&>(*texture).release();
    EXPECT_FALSE(texture->is_loaded());
}

TEST_F(RecordingTextureTest, SmallLevelsStayOnePixelAndHugeLevelCountsAreCapped)
{
    const auto texture = hardware.create_texture(1000, 0, 4, 1);
    int pitch = 0;
    // Sides stop shrinking at one pixel, so level 30 is still four bytes wide. Of the 1000 levels
    // asked for, 0 to 30 exist.
    ASSERT_NE(texture->lock(30, pitch), nullptr);
    EXPECT_EQ(pitch, 4);
    EXPECT_EQ(texture->lock(31, pitch), nullptr);
}

TEST_F(RecordingTextureTest, CubeTexturesHaveSixFaces)
{
    const auto cube = hardware.create_texture_cubic(2, 0, 16, 16);
    int pitch = 0;
    for (int face = 0; face < TextureCubic::face_count; ++face) {
        SCOPED_TRACE(face);
        std::uint8_t* pixels = cube->lock(1, face, pitch);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(pitch, 32);
        // A different byte for each face would expose faces that share memory; face 4 must still
        // hold 5 at the end.
        pixels[0] = static_cast<std::uint8_t>(face + 1);
        cube->unlock(1, face);
    }
    EXPECT_EQ(cube->lock(0, 6, pitch), nullptr);
    EXPECT_EQ(cube->lock(0, -1, pitch), nullptr);
    EXPECT_EQ(cube->lock(2, 0, pitch), nullptr);
    EXPECT_TRUE(cube->is_loaded());
    EXPECT_EQ(static_cast<TextureCubic&>(*cube).get_pixels(1, 4)[0], 5);
}

} // namespace
} // namespace norv::lib3d::hard::recording
