#include <algorithm>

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

void mix_mono16(const std::int16_t* source, float* mix, int frames, float left, float right)
{
    for (int i = 0; i < frames; ++i) {
        const float s = source[i];
        mix[2 * i] += s * left;
        mix[2 * i + 1] += s * right;
    }
}

void mix_stereo16(const std::int16_t* source, float* mix, int frames, float left, float right)
{
    for (int i = 0; i < frames; ++i) {
        mix[2 * i] += source[2 * i] * left;
        mix[2 * i + 1] += source[2 * i + 1] * right;
    }
}

// Whole frames at the output rate: no interpolation needed.
bool is_aligned_16(const Voice& voice)
{
    const SoundFormat& f = voice.memory->format;
    return voice.step == one_frame && (voice.position & (one_frame - 1)) == 0 && f.bits == 16 && f.channels <= 2;
}

// Samples in memory are little-endian 16-bit: on this machine the host order.
int mix_aligned(Voice& voice, float* mix, int frames)
{
    const auto index = static_cast<std::uint32_t>(voice.position >> 32);
    const int n = static_cast<int>(std::min<std::uint32_t>(static_cast<std::uint32_t>(frames), voice.frames - index));
    const SoundMemory& memory = *voice.memory;
    const auto* source = reinterpret_cast<const std::int16_t*>(memory.bytes.data()) +
                         static_cast<std::size_t>(index) * memory.format.channels;
    if (memory.format.channels == 1)
        mix_mono16(source, mix, n, voice.gain_left, voice.gain_right);
    else
        mix_stereo16(source, mix, n, voice.gain_left, voice.gain_right);
    voice.position += static_cast<std::uint64_t>(n) << 32;
    return n;
}

// Linear interpolation of 16-bit frames while the next frame is in the
// buffer; the last frame goes through mix_resampled.
template <int Channels>
int mix_interpolated16(Voice& voice, float* mix, int frames)
{
    const auto* samples = reinterpret_cast<const std::int16_t*>(voice.memory->bytes.data());
    const std::uint64_t last = static_cast<std::uint64_t>(voice.frames - 1) << 32;
    std::uint64_t position = voice.position;
    int i = 0;
    for (; i < frames && position < last; ++i) {
        const std::int16_t* a = samples + static_cast<std::size_t>(position >> 32) * Channels;
        const float fraction = static_cast<float>(position & (one_frame - 1)) * (1.0f / 4294967296.0f);
        const float left = a[0] + (a[Channels] - a[0]) * fraction;
        const float right = Channels == 1 ? left : a[1] + (a[3] - a[1]) * fraction;
        mix[2 * i] += left * voice.gain_left;
        mix[2 * i + 1] += right * voice.gain_right;
        position += voice.step;
    }
    voice.position = position;
    return i;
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
        const float fraction = static_cast<float>(voice.position & (one_frame - 1)) * (1.0f / 4294967296.0f);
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
            done += voice.memory->format.channels == 1 ? mix_interpolated16<1>(voice, at, left)
                                                        : mix_interpolated16<2>(voice, at, left);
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
