// The game's frame on the OpenGL device, headless: until the screens draw,
// the whole window is cleared and the cursor drawn over it.

#include "quobble/app/quobble_application.h"
#include "quobble/app/sound_manager.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/pictureformat/picture_files.h"
#include "norv/resource/recording_source.h"
#include "platform/d3d9_gl.h"
#include "platform/synthetic_input.h"

namespace {

using norv::testing_support::RecordingSource;

// A white 4 x 4 pointer, the camera seeing the 64 x 48 window one unit a
// pixel.
RecordingSource::Contents content()
{
    return {
        {"pointer.scene", "<Scene><CameraParallel Name='Camera' Width='64' Height='48' NearPlane='1' FarPlane='1000' "
                          "Position='0 0 -500'/><Node Name='Cursor'><Sprite Src='white'/></Node></Scene>"},
        {"pointer.anim", "<Animation/>"},
        {"white.bmp", norv::testing_support::bmp_picture(4, 4, [](int, int) { return 0xFFFFFFFFu; })},
    };
}

class Game : public QuobbleApplication {
public:
    Game()
        : norv::logs::Creator(norv::String("test")),
          norv::resource::Creator([] { return std::make_unique<RecordingSource>(content()); }),
          norv::WindowCreator(64, 48, false),
          norv::input::hard::windows::Creator(true, true),
          QuobbleApplication(norv::String("QuobbleFrame"), norv::String("-nofullscreen"))
    {
        change_cursor(norv::FilesystemString("pointer", true), false);
    }

    // A frame with the pointer at (x, y); answers the green of every pixel,
    // rows from the top.
    std::vector<int> frame_with_pointer_at(int x, int y)
    {
        norv::platform::synthetic::pointer_at(get_window().get_handle(), x, y);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            if (std::chrono::steady_clock::now() > give_up) {
                ADD_FAILURE() << "the pointer's picture is never realised";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            update(0.01);
        } while (get_peak_pending() != 0);
        greens_.clear();
        while (greens_.empty())
            render();
        return greens_;
    }

protected:
    void on_frame_drawn(norv::lib3d::hard::Hardware& hardware) override
    {
        auto& device = dynamic_cast<norv::lib3d::hard::directx8::Hardware&>(hardware);
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        EXPECT_TRUE(norv::platform::d3d9::read_back_buffer(*device.get_device(), width, height, pixels));
        for (std::size_t i = 1; i < pixels.size(); i += 4)
            greens_.push_back(pixels[i]);
    }

private:
    std::vector<int> greens_;
};

int at(const std::vector<int>& greens, int x, int y)
{
    return greens.at(static_cast<std::size_t>(y) * 64 + x);
}

TEST(QuobbleFrame, ThePointerIsDrawnOverAClearedWindowAndLeavesNoTrail)
{
    // The game sound the frames made must not outlive the sound manager.
    struct SoundAfter {
        ~SoundAfter() { SoundManager::Reset(); }
    } const sound_after;
    Game game;
    const std::vector<int> first = game.frame_with_pointer_at(16, 16);
    EXPECT_GT(at(first, 16, 16), 250);
    EXPECT_EQ(at(first, 48, 32), 0);
    const std::vector<int> second = game.frame_with_pointer_at(48, 32);
    EXPECT_GT(at(second, 48, 32), 250);
    EXPECT_EQ(at(second, 16, 16), 0) << "the pointer's old place was not cleared";
}

} // namespace
