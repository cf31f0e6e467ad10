/*
 * Describes the buffer for each channel type and moves decoded samples into it. layout_for() sets
 * the format, the flags and the byte offset of each speaker in a frame; decode_window()
 * interleaves one window by these offsets, and decode_whole() repeats skip() and decode_window()
 * until the frames are full. The gain and pan conversions stand apart from this.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>

namespace norv::noise::hard::directx8 {

namespace {

// Global focus keeps the sound audible when the application's window is not in front.
constexpr std::uint32_t base_flags = dsound::DSBCAPS_GETCURRENTPOSITION2 | dsound::DSBCAPS_GLOBALFOCUS;

dsound::WAVEFORMATEX pcm(int channels, int rate)
{
    const auto align = static_cast<std::uint16_t>(2 * channels);
    return {dsound::WAVE_FORMAT_PCM, static_cast<std::uint16_t>(channels), static_cast<std::uint32_t>(rate),
            static_cast<std::uint32_t>(rate) * align, align, 16, 0};
}

} // namespace

Layout layout_for(const Atom& type, int rate)
{
    static const Atom two_d("2D");
    static const Atom three_d("3D");
    static const Atom surround("Surround");
    Layout layout;
    if (type == two_d) {
        layout.format.Format = pcm(2, rate);
        layout.flags = base_flags | dsound::DSBCAPS_CTRLVOLUME | dsound::DSBCAPS_CTRLPAN |
                       dsound::DSBCAPS_CTRLFREQUENCY;
        layout.speakers = {{speaker::left, 0}, {speaker::right, 2}};
    } else if (type == three_d) {
        // DirectSound's 3-D control works on mono buffers.
        layout.format.Format = pcm(1, rate);
        layout.flags = base_flags | dsound::DSBCAPS_CTRLVOLUME | dsound::DSBCAPS_CTRL3D;
        layout.speakers = {{speaker::mono, 0}};
    } else if (type == surround) {
        layout.format.Format = pcm(6, rate);
        // Six channels need the extensible format, whose extra part is 22 bytes; the mask sets one
        // bit for each speaker, in the order of the offsets below.
        layout.format.Format.wFormatTag = dsound::WAVE_FORMAT_EXTENSIBLE;
        layout.format.Format.cbSize = 22;
        layout.format.wValidBitsPerSample = 16;
        layout.format.dwChannelMask = 0x3F;
        layout.format.SubFormat = dsound::KSDATAFORMAT_SUBTYPE_PCM;
        layout.flags = base_flags | dsound::DSBCAPS_CTRLVOLUME;
        layout.speakers = {{speaker::front_left, 0}, {speaker::front_right, 2}, {speaker::centre, 4},
                           {speaker::low_frequency, 6}, {speaker::rear_left, 8}, {speaker::rear_right, 10}};
    }
    layout.block_align = layout.format.Format.nBlockAlign;
    return layout;
}

void decode_window(DataSource& source, const Layout& layout, std::uint8_t* at)
{
    for (const auto& [which, offset] : layout.speakers)
        source.decode(which, at + offset, layout.block_align, 16);
}

bool decode_whole(DataSource& source, const Layout& layout, std::uint8_t* at, int frames)
{
    while (frames > 0) {
        const int n = source.skip(std::min(source.get_length(), frames));
        // Also keeps a source of length 0 from looping forever.
        if (n <= 0)
            return false;
        decode_window(source, layout, at);
        frames -= n;
        at += static_cast<std::ptrdiff_t>(n) * layout.block_align;
    }
    return true;
}

std::int32_t attenuation_of(double gain)
{
    // A gain of 0.1 gives level -1 and so -1000; zero or below skips the logarithm and gives
    // -10000, and above 1 gives 0.
    const double level = gain > 0 ? std::clamp(std::log10(gain), -10.0, 0.0) : -10.0;
    return static_cast<std::int32_t>((level + 10) / 10 * 10000 - 10000);
}

// A pan of 0.5 gives 1.5 * 20000 * 0.5 - 10000 = 5000.
std::int32_t pan_of(double pan)
{
    // Not clamped to the range, but kept within what an integer holds.
    const double value = std::clamp((pan + 1) * 20000 * 0.5 - 10000, -2e9, 2e9);
    return static_cast<std::int32_t>(value);
}

// The result points into format, which must outlive its use.
dsound::DSBUFFERDESC describe_buffer(std::uint32_t flags, std::uint32_t bytes, const dsound::WAVEFORMATEXTENSIBLE& format)
{
    return {dsound::DSBUFFERDESC_SIZE, flags, bytes, 0, &format.Format, dsound::GUID{}};
}

} // namespace norv::noise::hard::directx8
