/*
 * Checks the size rules that textures share, using the recording hardware as a device that needs
 * no graphics card. Sides round up to powers of two, the scales shrink coordinates to the part
 * really used, and a side out of range is refused.
 */
#include "norv/lib3d/hard/texture.h"

#include <climits>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/lib3d/hard/recording/hardware.h"

namespace norv::lib3d::hard {
namespace {

TEST(TextureBaseTest, SizesRoundUpToPowersOfTwoAndScaleCoordinatesOntoTheUsedPart)
{
    recording::Hardware hardware("test");
    struct Case {
        int width, height;
        int width_pow2, height_pow2;
        float u_scale, v_scale;
    };
    // A scale is the asked side over the rounded one: 100 / 128 = 0.78125 and 60 / 64 = 0.9375.
    // These fractions are exact in a float, so EXPECT_EQ can compare them.
    const Case cases[] = {
        {100, 60, 128, 64, 0.78125f, 0.9375f},
        {64, 32, 64, 32, 1, 1},
        {1, 3, 1, 4, 1, 0.75f},
        {1025, 1 << 30, 2048, 1 << 30, 1025.0f / 2048, 1},
        // Nothing to scale: not 0/0.
        {0, 0, 0, 0, 1, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        const auto texture = hardware.create_texture(3, 5, row.width, row.height);
        EXPECT_EQ(texture->get_width_pow2(), row.width_pow2);
        EXPECT_EQ(texture->get_height_pow2(), row.height_pow2);
        EXPECT_EQ(texture->get_u_scale(), row.u_scale);
        EXPECT_EQ(texture->get_v_scale(), row.v_scale);
        EXPECT_EQ(texture->get_width(), static_cast<float>(row.width));
        EXPECT_EQ(texture->get_height(), static_cast<float>(row.height));
        EXPECT_EQ(texture->get_level_count(), 3);
        EXPECT_EQ(texture->get_format(), 5);
    }
}

TEST(TextureBaseTest, SizesNoDeviceCanHoldAreRefused)
{
    recording::Hardware hardware("test");
    // A side of 1 << 30 is still accepted above; the next power of two would not fit in an int.
    for (const int size : {-1, (1 << 30) + 1, INT_MAX}) {
        SCOPED_TRACE(size);
        testing_support::expect_gluck([&] { hardware.create_texture(1, 0, size, 4); },
                                      "norv::lib3d::hard::TextureBase::TextureBase", "texture size out of range");
        // The bad size is the height here and the width above, so both sides are covered.
        testing_support::expect_gluck([&] { hardware.create_texture_cubic(1, 0, 4, size); },
                                      "norv::lib3d::hard::TextureBase::TextureBase", "texture size out of range");
    }
}

} // namespace
} // namespace norv::lib3d::hard
