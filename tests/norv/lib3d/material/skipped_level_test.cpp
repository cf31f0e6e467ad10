// A picture larger than the device takes: the device keeps its levels from
// the second on, and the picture, which has no frame of that size, is
// scaled down into it instead of overrunning it.

#include <chrono>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "material_stage.h"
#include "norv/lib3d/hard/directx8/directx8_test_support.h"
#include "norv/lib3d/hard/directx8/textures.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/pictureformat/picture_files.h"

namespace norv::lib3d::material {
namespace {

std::uint32_t gradient(int x, int y)
{
    return 0xFF000000u | static_cast<std::uint32_t>(x & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8;
}

// The device of this test takes textures up to 1024 pixels a side.
class SkippedLevels : public hard::directx8::testing::RecordingDeviceTest {};

TEST_F(SkippedLevels, take_the_picture_scaled_down)
{
    testing_support::Content content({{"big.bmp", testing_support::bmp_picture(2048, 512, gradient)}});
    start();
    hard::Manager::add_hardware(hardware.get());
    {
        TextureHandle handle(FilesystemString("big", true), true);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (realise_pending() != 0 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TextureSlot slot;
        handle.get_hardware_texture(hardware.get(), slot);
        ASSERT_NE(slot.texture, nullptr);
        EXPECT_EQ(static_cast<hard::directx8::Texture*>(slot.texture)->get_skip_levels(), 1);
        int pitch = 0;
        const std::uint8_t* level = slot.texture->lock(1, pitch);
        ASSERT_NE(level, nullptr);
        // Every other pixel of every other row, bottom row first.
        for (const auto& [x, y] : {std::pair{0, 0}, {5, 3}, {1023, 255}}) {
            const std::uint8_t* p = level + y * pitch + x * 4;
            EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24, gradient(2 * x, 2 * y))
                << x << ", " << y;
        }
        slot.texture->unlock(1);
    }
    hard::Manager::remove_hardware(hardware.get());
}

} // namespace
} // namespace norv::lib3d::material
