/*
 * Checks how textures, cube textures and render targets turn requested sizes into Direct3D calls
 * and how they fill what the rounding adds. The tests create objects through the hardware, write
 * texels between lock and unlock, then lock again to see the padding, or compare the recorded
 * calls. Sizes are rounded up to powers of two, large textures lose their top levels, and refused
 * creations fall back or throw. The log is cleared where a test checks calls by index or must not
 * see earlier ones.
 */
#include "norv/lib3d/hard/directx8/textures.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/lib3d/hard/directx8/directx8_test_support.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using testing::has_line;

// Rows are stepped by the pitch in bytes, not by the width, and a texel takes four bytes. memcpy
// reads it without an aligned or typed pointer into the locked bytes.
std::uint32_t pixel(const std::uint8_t* bits, int pitch, int x, int y)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bits + y * pitch + x * 4, 4);
    return value;
}

class TexturesTest : public testing::RecordingDeviceTest {
protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        start();
    }
};

TEST_F(TexturesTest, NonPowerOfTwoSizesAreRoundedScaledAndPaddedFromTheirLastTexels)
{
    ::testing::internal::CaptureStdout();
    std::unique_ptr<hard::Texture> texture = hardware->create_texture(1, 0, 100, 60);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "WARNING: used non power-of-two texture!\n");
    EXPECT_EQ(texture->get_width_pow2(), 128);
    EXPECT_EQ(texture->get_height_pow2(), 64);
    // The scales are the used share of the rounded size: 100 / 128 and 60 / 64.
    EXPECT_FLOAT_EQ(texture->get_u_scale(), 0.78125f);
    EXPECT_FLOAT_EQ(texture->get_v_scale(), 0.9375f);
    EXPECT_TRUE(has_line(calls(), "CreateTexture(128, 64, 0, 0x0, D3DFMT_A8R8G8B8, MANAGED)"));
    int pitch = 0;
    std::uint8_t* bits = texture->lock(0, pitch);
    ASSERT_NE(bits, nullptr);
    // 128 texels of four bytes make a row of 512 bytes, which also shows that the lock covers the
    // rounded width.
    ASSERT_EQ(pitch, 512);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            // The column stays below 1000, so each value names its own row and column. A padded
            // texel thereby tells which texel it was copied from.
            const std::uint32_t value = static_cast<std::uint32_t>(y * 1000 + x);
            std::memcpy(bits + y * pitch + x * 4, &value, 4);
        }
    }
    texture->unlock(0);
    EXPECT_TRUE(texture->is_loaded());
    // The log has not been cleared since the creation, so a filtering done there would be counted
    // as well. The one expected comes from the unlock.
    EXPECT_EQ(std::count_if(calls().begin(), calls().end(),
                            [](const std::string& call) {
                                return call.rfind("D3DXFilterTexture(tex", 0) == 0 &&
                                       call.substr(call.size() - 4) == ", 0)";
                            }),
              1);
    // The padding is written by the unlock, so it takes a second lock to see it. Columns from 100
    // on repeat column 99 of their row, rows from 60 on repeat row 59, and the far corner repeats
    // the texel at 99, 59.
    bits = texture->lock(0, pitch);
    EXPECT_EQ(pixel(bits, pitch, 127, 10), 10u * 1000 + 99);
    EXPECT_EQ(pixel(bits, pitch, 100, 59), 59u * 1000 + 99);
    EXPECT_EQ(pixel(bits, pitch, 40, 63), 59u * 1000 + 40);
    EXPECT_EQ(pixel(bits, pitch, 127, 63), 59u * 1000 + 99);
    EXPECT_EQ(pixel(bits, pitch, 99, 59), 59u * 1000 + 99);
}

// Sizes no other test makes, so the first of each warns here.
TEST_F(TexturesTest, ANonPowerOfTwoSizeWarnsOncePerSize)
{
    ::testing::internal::CaptureStdout();
    // Five creations use two different sizes, as 33 x 7 and 7 x 33 count separately. The textures
    // die at the end of their statements, so the sizes already warned about are remembered apart
    // from living textures.
    for (const auto& [width, height] : {std::pair{33, 7}, {33, 7}, {7, 33}, {33, 7}, {7, 33}})
        EXPECT_NE(hardware->create_texture(1, 0, width, height), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "WARNING: used non power-of-two texture!\nWARNING: used non power-of-two texture!\n");
}

TEST_F(TexturesTest, PowerOfTwoSizesNeitherWarnNorPad)
{
    ::testing::internal::CaptureStdout();
    std::unique_ptr<hard::Texture> texture = hardware->create_texture(64, 32);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(texture->get_format(), 0);
    EXPECT_EQ(texture->get_level_count(), 1);
}

// Each skipped level halves both sides, and a side stops at 1: 512 x 1 comes from 8192 x 1. The
// skip can go further than the 1024 that other cases reach: 8192 skips four levels down to 512,
// though three would give 1024.
TEST_F(TexturesTest, TexturesAboveTheDeviceLimitSkipTheirLargestLevels)
{
    struct Case {
        int width;
        int height;
        int skipped;
        const char* creation;
    };
    const Case cases[] = {
        {2048, 512, 1, "CreateTexture(1024, 256, 0, 0x0, D3DFMT_A8R8G8B8, MANAGED)"},
        {4096, 512, 2, "CreateTexture(1024, 128, 0, 0x0, D3DFMT_A8R8G8B8, MANAGED)"},
        {8192, 512, 4, "CreateTexture(512, 32, 0, 0x0, D3DFMT_A8R8G8B8, MANAGED)"},
        {8192, 1, 4, "CreateTexture(512, 1, 0, 0x0, D3DFMT_A8R8G8B8, MANAGED)"},
    };
    for (const Case& c : cases) {
        calls().clear();
        auto texture = hardware->create_texture(1, 0, c.width, c.height);
        // The skip count is read through this device's own Texture type, which the hardware's
        // return type has to be cast to.
        auto& direct = static_cast<Texture&>(*texture);
        EXPECT_EQ(direct.get_skip_levels(), c.skipped) << c.width;
        // Level numbers still count from the full size. A request for one level therefore reports
        // the skipped ones plus one, and the first level that can be locked has the number of
        // skipped levels.
        EXPECT_EQ(texture->get_level_count(), c.skipped + 1) << c.width;
        EXPECT_TRUE(has_line(calls(), c.creation)) << c.width;
        int pitch = 0;
        // A skipped level has no storage, so its lock yields null and needs no unlock.
        EXPECT_EQ(texture->lock(0, pitch), nullptr);
        EXPECT_NE(texture->lock(c.skipped, pitch), nullptr);
        texture->unlock(c.skipped);
    }
}

TEST_F(TexturesTest, PaddingStaysWithinASkippedLevel)
{
    // 2000 x 600 pads within the 1024 x 512 level locked, not the full size.
    std::unique_ptr<hard::Texture> texture = hardware->create_texture(1, 0, 2000, 600);
    int pitch = 0;
    std::uint8_t* bits = texture->lock(1, pitch);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(pitch, 1024 * 4);
    // Just column 999, the last one of the image at this level, is written, with its row number as
    // the value. The padded columns and rows must repeat it: row 10 gives 10, and row 511 gives
    // 299 from the last image row.
    for (int y = 0; y < 300; ++y) {
        const std::uint32_t value = static_cast<std::uint32_t>(y);
        std::memcpy(bits + y * pitch + 999 * 4, &value, 4);
    }
    texture->unlock(1);
    bits = texture->lock(1, pitch);
    EXPECT_EQ(pixel(bits, pitch, 1023, 10), 10u);
    EXPECT_EQ(pixel(bits, pitch, 1023, 511), 299u);
}

// A size of zero makes the constructor throw instead of leaving an unusable texture.
TEST_F(TexturesTest, EmptyTexturesCannotBeMade)
{
    testing_support::expect_gluck([&] { hardware->create_texture(1, 0, 0, 0); },
                                  "norv::lib3d::hard::directx8::Texture::Texture", "create_internal_texture() failed");
}

TEST_F(TexturesTest, BindingScalesCoordinatesAndSetsTheWrap)
{
    std::unique_ptr<hard::Texture> texture = hardware->create_texture(1, 0, 100, 64);
    texture->set_wrap(false);
    // Clearing here leaves the calls of bind alone in the log, so they can be checked by index.
    calls().clear();
    EXPECT_TRUE(texture->bind(1));
    // The matrix scales u by 100 / 128 and leaves v at 1, because 64 is already a power of two.
    // Address mode 3 is clamp, which follows from set_wrap(false).
    EXPECT_EQ(calls()[0], "SetTransform(TEXTURE1, 0.78125 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1)");
    EXPECT_EQ(calls()[1], "SetTextureStageState(1, TEXTURETRANSFORMFLAGS, 2)");
    EXPECT_EQ(calls()[2], "SetSamplerState(1, ADDRESSU, 3)");
    EXPECT_EQ(calls()[4], "SetSamplerState(1, ADDRESSW, 3)");
}

TEST_F(TexturesTest, CubeTexturesAreSquareAndFallBackToAutomaticMipmaps)
{
    testing_support::expect_gluck([&] { hardware->create_texture_cubic(1, 0, 64, 32); },
                                  "norv::lib3d::hard::directx8::TextureCubic::TextureCubic",
                                  "Non-square textures are unsupported");
    calls().clear();
    std::unique_ptr<hard::TextureCubic> single = hardware->create_texture_cubic(1, 0, 64, 64);
    EXPECT_EQ(calls().front(), "CreateCubeTexture(64, 1, 0x400, D3DFMT_A8R8G8B8, MANAGED)");
    // The scripted device now refuses automatic mipmaps and accepts a single level. The creation
    // therefore runs through its whole chain: seven plain levels, one level with automatic mipmaps
    // (usage 0x400), then one plain level.
    device().script().cube_auto_mipmaps_accepted = false;
    device().script().cube_levels_accepted = {1};
    calls().clear();
    std::unique_ptr<hard::TextureCubic> fallback = hardware->create_texture_cubic(7, 0, 64, 64);
    const std::vector<std::string> expected = {"CreateCubeTexture(64, 7, 0x0, D3DFMT_A8R8G8B8, MANAGED)",
                                               "CreateCubeTexture(64, 1, 0x400, D3DFMT_A8R8G8B8, MANAGED)",
                                               "CreateCubeTexture(64, 1, 0x0, D3DFMT_A8R8G8B8, MANAGED)"};
    EXPECT_EQ(std::vector<std::string>(calls().begin(), calls().begin() + 3), expected);
    EXPECT_EQ(fallback->get_level_count(), 1);
    int pitch = 0;
    // Face 5 is the last of the six. Unlocking it is enough for is_loaded, although the other
    // faces were not written.
    EXPECT_NE(fallback->lock(0, 5, pitch), nullptr);
    fallback->unlock(0, 5);
    EXPECT_TRUE(fallback->is_loaded());
}

// The name is registered when the target is made, before any device texture exists. The first
// start_scene creates that texture, a second one reuses it, and destroying the target frees the
// name again.
TEST_F(TexturesTest, RenderTargetsAreMadeLazilyAtTheirRoundedSize)
{
    std::unique_ptr<hard::RenderTarget> target = hardware->create_render_target("Mirror", 300, 200);
    EXPECT_EQ(target->get_width(), 512);
    EXPECT_EQ(target->get_height(), 256);
    EXPECT_NE(hardware->find_render_target_texture("Mirror"), nullptr);
    EXPECT_EQ(hardware->find_render_target_texture("Other"), nullptr);
    calls().clear();
    ASSERT_TRUE(target->start_scene(-1, 1, 1, -1));
    EXPECT_EQ(calls()[0], "CreateTexture(512, 256, 1, 0x1, D3DFMT_X8R8G8B8, DEFAULT)");
    EXPECT_TRUE(has_line(calls(), "SetViewport(0, 0, 512, 256, 0, 1)"));
    target->start_scene(-1, 1, 1, -1);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), calls()[0]), 1);
    target.reset();
    EXPECT_EQ(hardware->find_render_target_texture("Mirror"), nullptr);
}

// The device goes first, so the destructors of the three objects must cope without it. Nothing is
// compared: the test passes if the resets run through.
TEST_F(TexturesTest, ObjectsMayOutliveTheirDevice)
{
    std::unique_ptr<hard::RenderTarget> target = hardware->create_render_target("Mirror", 64, 64);
    std::unique_ptr<hard::Texture> texture = hardware->create_texture(8, 8);
    std::unique_ptr<hard::VertexBuffer> buffer = hardware->create_vertex_buffer(true);
    ::testing::internal::CaptureStdout();
    hardware.reset();
    ::testing::internal::GetCapturedStdout();
    target.reset();
    texture.reset();
    buffer.reset();
}

} // namespace
} // namespace norv::lib3d::hard::directx8
