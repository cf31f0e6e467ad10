// The application on the OpenGL device, headless: a picture whose texture
// went with a lost device is put back by the frame step's own pumps and is
// seen again in the frame's pixels.

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "application_stage.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/render_context.h"
#include "norv/pictureformat/picture_files.h"
#include "platform/d3d9_gl.h"

namespace norv::lib3d {
namespace {

using testing_support::Files;
using testing_support::GatedSource;
using testing_support::gate;

class DeviceApplication : public Application, public virtual hard::directx8::Creator {
public:
    explicit DeviceApplication(const Files& files)
        : logs::Creator(String()),
          resource::Creator([files] { return std::make_unique<GatedSource>(files, gate()); }),
          WindowCreator(64, 48, false),
          Application(testing_support::application_name(), String("-nofullscreen"))
    {
    }

    hard::directx8::Hardware& device() const
    {
        return dynamic_cast<hard::directx8::Hardware&>(*get_hardware());
    }

    // Frames until the pumps find nothing pending; answers how many frames
    // found work.
    int realise()
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int busy = 0;
        for (update(0.01); get_peak_pending() != 0; update(0.01)) {
            if (std::chrono::steady_clock::now() > give_up) {
                ADD_FAILURE() << "realisation never ends";
                break;
            }
            ++busy;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return busy;
    }

    // A frame with a sprite of the slot's texture over its middle 16 x 16
    // pixels; answers the middle pixel's R, G, B.
    std::vector<int> show(const TextureSlot& slot)
    {
        RenderContext context;
        // One unit a pixel, the origin in the middle, y up.
        context.projection(0, 0) = 2.0f / 64;
        context.projection(1, 1) = 2.0f / 48;
        context.projection(2, 2) = 0;
        context.projection(2, 3) = 0.5f;
        context.viewport = {-1, 1, 1, -1};
        RenderSprite sprite;
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            sprite.corners[i] = {corners[i][0] * 8, corners[i][1] * 8, 0};
            sprite.texture_coordinates[i] = {(corners[i][0] + 1) / 2, (corners[i][1] + 1) / 2};
        }
        sprite.colour = {1, 1, 1};
        sprite.texture = slot;
        context.add_sprite(&sprite);
        device().render(context, device());
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        EXPECT_TRUE(platform::d3d9::read_back_buffer(*device().get_device(), width, height, pixels));
        const std::uint8_t* middle = &pixels[(static_cast<std::size_t>(height / 2) * width + width / 2) * 4];
        return {middle[0], middle[1], middle[2]};
    }
};

class Application3DDevice : public ::testing::Test {
protected:
    // Asking for the picture's texture makes it pending until it is filled.
    Application3DDevice() { slot(); }

    TextureSlot slot()
    {
        TextureSlot slot;
        handle.get_hardware_texture(&application.device(), slot);
        return slot;
    }
    // The picture's device texture now, null while it waits for the pumps.
    hard::Texture* texture() { return slot().texture; }
    std::vector<int> shown() { return application.show(slot()); }

    DeviceApplication application{
        {{"p.bmp", norv::testing_support::bmp_picture(4, 4, [](int, int) { return 0xFF336699u; })}}};
    material::TextureHandle handle{FilesystemString("p", true), false};
    const std::vector<int> picture = {0x33, 0x66, 0x99};
};

// The device keeps its pictures through a reset, as Direct3D keeps its
// managed textures: the frames after it show them with no work for the pumps.
TEST_F(Application3DDevice, APictureOutlivesALostDeviceAndIsShownAgain)
{
    EXPECT_GT(application.realise(), 0);
    ASSERT_TRUE(application.device().start_frame());
    ASSERT_EQ(shown(), picture);
    application.device().get_device()->lose_device();
    int skipped = 0;
    for (; !application.device().start_frame(); ++skipped)
        EXPECT_EQ(application.realise(), 0);
    EXPECT_GT(skipped, 0);
    EXPECT_NE(texture(), nullptr);
    EXPECT_EQ(application.realise(), 0);
    EXPECT_EQ(shown(), picture);
}

// A device that leaves the list and comes back holds none of the pictures:
// the frame step's pumps put them on it again.
TEST_F(Application3DDevice, APictureADeviceNoLongerHoldsIsRealisedAgainByTheFrameStep)
{
    EXPECT_GT(application.realise(), 0);
    hard::Manager::remove_hardware(&application.device());
    hard::Manager::add_hardware(&application.device());
    ASSERT_EQ(texture(), nullptr);
    EXPECT_GT(application.realise(), 0);
    ASSERT_NE(texture(), nullptr);
    ASSERT_TRUE(application.device().start_frame());
    EXPECT_EQ(shown(), picture);
}

} // namespace
} // namespace norv::lib3d
