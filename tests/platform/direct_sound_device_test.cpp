// The real device over SDL2 audio, with SDL's dummy driver standing in for a
// sound card: it consumes in real time and discards.

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "direct_sound_fixture.h"

namespace norv::platform::dsound {
namespace {

TEST(SdlDirectSound, PlaysInRealTimeOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto library = make_sdl_direct_sound();
    ASSERT_TRUE(library->load());
    IDirectSound8* device = nullptr;
    ASSERT_EQ(library->DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    const DSBUFFERDESC primary_description = describe(DSBCAPS_PRIMARYBUFFER, 0, nullptr);
    IDirectSoundBuffer* primary = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&primary_description, &primary, nullptr), DS_OK);
    const WAVEFORMATEX format = pcm(2, 16, 22050);
    const DSBUFFERDESC description = describe(all_2d_controls, 88200, &format);
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(device->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    std::uint32_t play = 0;
    std::uint32_t write = 0;
    buffer->GetCurrentPosition(&play, &write);
    EXPECT_EQ(play, 0u);
    // Nothing moves until the primary buffer runs the device.
    ASSERT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (play == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetCurrentPosition(&play, &write);
    }
    EXPECT_GT(play, 0u);
    EXPECT_NE(write, play);
    // The device mixes a whole device buffer ahead of what is heard.
    EXPECT_EQ((write + 88200 - play) % 88200, 1024u * 4);
    ASSERT_EQ(primary->Stop(), DS_OK);
    buffer->Release();
    primary->Release();
    device->Release();
}

TEST(SdlDirectSound, AnUnknownDriverDoesNotLoad)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const auto library = make_sdl_direct_sound();
    EXPECT_FALSE(library->load());
    IDirectSound8* device = reinterpret_cast<IDirectSound8*>(1);
    EXPECT_EQ(library->DirectSoundCreate8(nullptr, &device, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
}

TEST(ManualDirectSound, RendersSilenceWithoutADevice)
{
    ManualDirectSound library;
    std::vector<std::int16_t> out(8, 7);
    library.render(out.data(), 4);
    EXPECT_EQ(out, std::vector<std::int16_t>(8, 0));
}

} // namespace
} // namespace norv::platform::dsound
