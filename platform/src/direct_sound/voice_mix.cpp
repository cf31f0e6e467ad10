#include <algorithm>
#include <array>
#include <cstring>

#include "voice.h"

// The inner loops of the mix; built with full optimisation (see the
// CMakeLists) so the plain loops become vector code.

namespace norv::platform::dsound {

namespace {

// 5.1 to stereo: centre and rear at -3 dB on their side, low frequency
// dropped, the sum scaled back so a full-scale front stays in range.
constexpr float downmix_side = 0.7071f;
constexpr float downmix_headroom = 1.0f / (1.0f + 2 * downmix_side);

struct Frame {
    float left;
    float right;
};

float sample_at(const std::uint8_t* p, int bits)
{
    if (bits == 8)
        return static_cast<float>((p[0] - 128) * 256);
    return static_cast<float>(static_cast<std::int16_t>(p[0] | p[1] << 8));
}

Frame frame_at(const SoundMemory& memory, std::uint32_t index)
{
    const SoundFormat& f = memory.format;
    const std::uint8_t* p = memory.bytes.data() + static_cast<std::size_t>(index) * f.block_align;
    const int step = f.bits / 8;
    if (f.channels == 1) {
        const float s = sample_at(p, f.bits);
        return {s, s};
    }
    if (f.channels == 2)
        return {sample_at(p, f.bits), sample_at(p + step, f.bits)};
    const float centre = sample_at(p + 2 * step, f.bits) * downmix_side;
    return {(sample_at(p, f.bits) + centre + sample_at(p + 4 * step, f.bits) * downmix_side) * downmix_headroom,
            (sample_at(p + step, f.bits) + centre + sample_at(p + 5 * step, f.bits) * downmix_side) *
                downmix_headroom};
}

// Every `Stride`-th source frame, as it is.
template <int Channels, int Stride>
void mix_frames(const std::int16_t* source, float* mix, int frames, float left, float right)
{
    for (int i = 0; i < frames; ++i) {
        const std::int16_t* a = source + static_cast<std::size_t>(i) * Stride * Channels;
        mix[2 * i] += a[0] * left;
        mix[2 * i + 1] += a[Channels - 1] * right;
    }
}

// Whole-frame positions moving by one or two whole frames: interpolating
// would give each source frame as it is, so they are read directly. Sounds
// at twice the mix rate that start on a frame stay here.
bool is_aligned_16(const Voice& voice)
{
    const SoundFormat& f = voice.memory->format;
    return (voice.step == one_frame || voice.step == 2 * one_frame) && (voice.position & (one_frame - 1)) == 0 &&
           f.bits == 16 && f.channels <= 2;
}

template <int Stride>
void mix_aligned_run(const Voice& voice, const std::int16_t* source, float* mix, int frames)
{
    if (voice.memory->format.channels == 1)
        mix_frames<1, Stride>(source, mix, frames, voice.gain_left, voice.gain_right);
    else
        mix_frames<2, Stride>(source, mix, frames, voice.gain_left, voice.gain_right);
}

// Samples in memory are little-endian 16-bit: on this machine the host order.
int mix_aligned(Voice& voice, float* mix, int frames)
{
    const auto index = static_cast<std::uint32_t>(voice.position >> 32);
    const auto stride = static_cast<std::uint32_t>(voice.step >> 32);
    const std::uint32_t to_end = (voice.frames - index + stride - 1) / stride;
    const int n = static_cast<int>(std::min(static_cast<std::uint32_t>(frames), to_end));
    const SoundMemory& memory = *voice.memory;
    const auto* source = reinterpret_cast<const std::int16_t*>(memory.bytes.data()) +
                         static_cast<std::size_t>(index) * memory.format.channels;
    if (stride == 1)
        mix_aligned_run<1>(voice, source, mix, n);
    else
        mix_aligned_run<2>(voice, source, mix, n);
    voice.position += static_cast<std::uint64_t>(n) * voice.step;
    return n;
}

constexpr float fraction_scale = 1.0f / 4294967296.0f;

// Output frames interpolated per block: the two source frames of each,
// side by side in memory, are gathered first, so that the arithmetic runs
// as plain loops over arrays that the compiler turns into vector code.
constexpr int block_frames = 128;

template <int Channels>
void mix_interpolated_block(Voice& voice, float* mix, int frames)
{
    constexpr int pair = 2 * Channels;
    const auto* samples = reinterpret_cast<const std::int16_t*>(voice.memory->bytes.data());
    std::array<std::int16_t, pair * block_frames> pairs;
    std::array<float, block_frames> fraction;
    const std::uint64_t step = voice.step;
    std::uint64_t position = voice.position;
    for (int i = 0; i < frames; ++i) {
        const std::int16_t* a = samples + static_cast<std::size_t>(position >> 32) * Channels;
        std::memcpy(&pairs[static_cast<std::size_t>(i) * pair], a, pair * sizeof(std::int16_t));
        position += step;
    }
    // The fraction is the low half of the position, which wraps on its own.
    const auto low = static_cast<std::uint32_t>(voice.position);
    const auto low_step = static_cast<std::uint32_t>(step);
    for (int i = 0; i < frames; ++i)
        fraction[i] = static_cast<float>(low + static_cast<std::uint32_t>(i) * low_step) * fraction_scale;
    voice.position = position;

    const float gain_left = voice.gain_left;
    const float gain_right = voice.gain_right;
    for (int i = 0; i < frames; ++i) {
        const std::int16_t* a = &pairs[static_cast<std::size_t>(i) * pair];
        if constexpr (Channels == 1) {
            const float s = a[0] + (a[1] - a[0]) * fraction[i];
            mix[2 * i] += s * gain_left;
            mix[2 * i + 1] += s * gain_right;
        } else {
            mix[2 * i] += (a[0] + (a[2] - a[0]) * fraction[i]) * gain_left;
            mix[2 * i + 1] += (a[1] + (a[3] - a[1]) * fraction[i]) * gain_right;
        }
    }
}

// Linear interpolation of 16-bit frames while the next frame is in the
// buffer; the last frame goes through mix_resampled.
int mix_interpolated16(Voice& voice, float* mix, int frames)
{
    const std::uint64_t last = static_cast<std::uint64_t>(voice.frames - 1) << 32;
    // Output frames before the position reaches the last source frame.
    const std::uint64_t before_last = (last - voice.position - 1) / voice.step + 1;
    const int n = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), before_last));
    for (int done = 0; done < n; done += block_frames) {
        const int block = std::min(block_frames, n - done);
        if (voice.memory->format.channels == 1)
            mix_interpolated_block<1>(voice, mix + 2 * done, block);
        else
            mix_interpolated_block<2>(voice, mix + 2 * done, block);
    }
    return n;
}

// Whether the fast interpolation can mix at least one frame.
bool is_interpolable_16(const Voice& voice)
{
    const SoundFormat& f = voice.memory->format;
    return f.bits == 16 && f.channels <= 2 && voice.frames > 1 &&
           voice.position < static_cast<std::uint64_t>(voice.frames - 1) << 32;
}

// Linear interpolation at the voice's rate, up to its end.
int mix_resampled(Voice& voice, float* mix, int frames)
{
    const SoundMemory& memory = *voice.memory;
    const std::uint64_t end = static_cast<std::uint64_t>(voice.frames) << 32;
    int i = 0;
    while (i < frames && voice.position < end) {
        const auto index = static_cast<std::uint32_t>(voice.position >> 32);
        const float fraction = static_cast<float>(voice.position & (one_frame - 1)) * fraction_scale;
        const std::uint32_t next = index + 1 < voice.frames ? index + 1 : (voice.looping ? 0 : index);
        const Frame a = frame_at(memory, index);
        const Frame b = frame_at(memory, next);
        mix[2 * i] += (a.left + (b.left - a.left) * fraction) * voice.gain_left;
        mix[2 * i + 1] += (a.right + (b.right - a.right) * fraction) * voice.gain_right;
        voice.position += voice.step;
        ++i;
    }
    return i;
}

} // namespace

void mix_voice(Voice& voice, float* mix, int frames)
{
    const std::uint64_t end = static_cast<std::uint64_t>(voice.frames) << 32;
    int done = 0;
    while (done < frames && voice.playing) {
        if (voice.frames == 0) {
            voice.playing = false;
            break;
        }
        float* at = mix + 2 * done;
        const int left = frames - done;
        if (is_aligned_16(voice))
            done += mix_aligned(voice, at, left);
        else if (is_interpolable_16(voice))
            done += mix_interpolated16(voice, at, left);
        else
            done += mix_resampled(voice, at, left);
        if (voice.position < end)
            continue;
        if (voice.looping) {
            voice.position %= end;
        } else {
            voice.playing = false;
            voice.position = 0;
        }
    }
}

void write_mix(const float* mix, std::int16_t* out, int samples, float gain)
{
    for (int i = 0; i < samples; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(mix[i] * gain, -32768.0f, 32767.0f));
}

} // namespace norv::platform::dsound
