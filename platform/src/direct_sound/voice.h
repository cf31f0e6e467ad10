#pragma once
// What the mixer knows of one buffer: its sample memory (shared by
// duplicates), where it plays and how loud. Every field is guarded by the
// mixer's lock.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace norv::platform::dsound {

struct SoundFormat {
    int channels = 0;
    int bits = 0;
    int block_align = 0;
    int rate = 0;
};

struct SoundMemory {
    SoundFormat format;
    std::vector<std::uint8_t> bytes;
};

struct Vector {
    float x = 0;
    float y = 0;
    float z = 0;
};

inline bool is_finite(const Vector& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// DirectSound's defaults for a 3-D buffer.
struct Placement {
    Vector position;
    Vector velocity;
    float min_distance = 1;
    float max_distance = 1e9f;
};

// Positions count frames in 32.32 fixed point.
inline constexpr std::uint64_t one_frame = std::uint64_t{1} << 32;

struct Voice {
    std::shared_ptr<SoundMemory> memory;
    std::uint32_t frames = 0;
    std::uint64_t position = 0;
    std::uint64_t step = one_frame;
    bool playing = false;
    bool looping = false;

    std::int32_t volume = 0;
    std::int32_t pan = 0;
    std::uint32_t frequency = 0;
    bool three_d = false;
    Placement placement;
    Placement deferred;

    // What the mix applies: volume, pan and placement together.
    float gain_left = 1;
    float gain_right = 1;
};

// Adds `frames` output frames of the voice into the interleaved stereo mix
// and moves it on, looping or stopping (back at 0) at its end.
void mix_voice(Voice& voice, float* mix, int frames);

// The mix at the master gain, saturated to 16 bits.
void write_mix(const float* mix, std::int16_t* out, int samples, float gain);

} // namespace norv::platform::dsound
