/*
 * Gives the mixer tests a DirectSound device that runs without sound hardware or real time. The
 * free helpers build formats and descriptions, and the fixture creates the device, fills buffers
 * through Lock and Unlock, and pulls mixed output on demand. Buffers made through it go into a
 * list that the destructor releases before the device, so tests normally release nothing
 * themselves.
 */
#pragma once
// A manual DirectSound device for mixer tests: buffers made and filled in one
// call, and the mix pulled frame by frame.

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/direct_sound.h"

namespace norv::platform::dsound {

// Derives the dependent fields so that they agree: 2 channels of 16 bits give an alignment of 4,
// and at 22050 Hz that makes 88200 bytes a second.
inline WAVEFORMATEX pcm(int channels, int bits, int rate)
{
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    return {WAVE_FORMAT_PCM, static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate),
            static_cast<std::uint32_t>(rate) * align, align, static_cast<std::uint16_t>(bits), 0};
}

// Stores the format pointer without copying the format, so the caller's format must outlive the
// use of the description. Primary buffers pass null and a size of 0.
inline DSBUFFERDESC describe(std::uint32_t flags, std::uint32_t bytes, const WAVEFORMATEX* format)
{
    return {DSBUFFERDESC_SIZE, flags, bytes, 0, format, GUID{}};
}

inline constexpr std::uint32_t all_2d_controls = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;

// Interleaved stereo output samples.
using Mix = std::vector<std::int16_t>;

class DirectSoundTest : public ::testing::Test {
protected:
    // With the default of one frame, the write cursor of a playing 16-bit stereo buffer at 22050
    // Hz leads by just 4 bytes.
    explicit DirectSoundTest(int lookahead_frames = 1) : library(lookahead_frames)
    {
        EXPECT_EQ(library.DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    }
    // Releases each listed buffer once; a test that releases one early must erase it from the list
    // first.
    ~DirectSoundTest() override
    {
        for (IDirectSoundBuffer* buffer : buffers)
            buffer->Release();
        device->Release();
    }

    // A buffer of 16-bit samples (interleaved when stereo) at the rate, or
    // null when the device refuses it.
    IDirectSoundBuffer* make(const std::vector<std::int16_t>& samples, int channels = 1, int rate = 22050,
                             std::uint32_t flags = all_2d_controls)
    {
        IDirectSoundBuffer* buffer =
            make_empty(pcm(channels, 16, rate), static_cast<std::uint32_t>(samples.size() * 2), flags);
        if (buffer != nullptr)
            write(buffer, 0, samples);
        return buffer;
    }

    // A new buffer as the device makes it; null when the device refuses it.
    IDirectSoundBuffer* make_empty(const WAVEFORMATEX& format, std::uint32_t bytes, std::uint32_t flags)
    {
        const DSBUFFERDESC description = describe(flags, bytes, &format);
        IDirectSoundBuffer* buffer = nullptr;
        if (device->CreateSoundBuffer(&description, &buffer, nullptr) != DS_OK)
            return nullptr;
        buffers.push_back(buffer);
        return buffer;
    }

    // Offset is in bytes, while samples are 16-bit values, so the length is doubled. When the lock
    // wraps, the second copy continues in the source where the first region ended. A failed
    // assertion leaves only this helper, and the calling test carries on.
    static void write(IDirectSoundBuffer* buffer, std::uint32_t offset, const std::vector<std::int16_t>& samples)
    {
        void* first = nullptr;
        std::uint32_t first_bytes = 0;
        void* second = nullptr;
        std::uint32_t second_bytes = 0;
        const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
        ASSERT_EQ(buffer->Lock(offset, bytes, &first, &first_bytes, &second, &second_bytes, 0), DS_OK);
        std::memcpy(first, samples.data(), first_bytes);
        if (second_bytes > 0)
            std::memcpy(second, reinterpret_cast<const char*>(samples.data()) + first_bytes, second_bytes);
        buffer->Unlock(first, first_bytes, second, second_bytes);
    }

    Mix render(int frames)
    {
        // Each frame yields two values, left then right, so five frames return ten.
        Mix out(2 * static_cast<std::size_t>(frames));
        library.render(out.data(), frames);
        return out;
    }

    static std::pair<std::uint32_t, std::uint32_t> cursors(IDirectSoundBuffer* buffer)
    {
        std::uint32_t play = 0;
        std::uint32_t write = 0;
        EXPECT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
        return {play, write};
    }

    static std::uint32_t status(IDirectSoundBuffer* buffer)
    {
        std::uint32_t value = 0;
        EXPECT_EQ(buffer->GetStatus(&value), DS_OK);
        return value;
    }

    ManualDirectSound library;
    IDirectSound8* device = nullptr;
    // Holds one reference for each buffer still owned by the fixture.
    std::vector<IDirectSoundBuffer*> buffers;
};

} // namespace norv::platform::dsound
