#pragma once
// How each channel type lays its samples out in a DirectSound buffer, and
// the conversions of the engine's gains and pans to DirectSound's units.

#include <cstdint>
#include <utility>
#include <vector>

#include "norv/core/atom.h"
#include "norv/noise/data_source.h"
#include "platform/direct_sound.h"

namespace norv::noise::hard::directx8 {

namespace dsound = platform::dsound;

struct Layout {
    // Zeroed for a type that is not "2D", "3D" or "Surround", which no
    // buffer can be made with.
    dsound::WAVEFORMATEXTENSIBLE format{};
    // Without DSBCAPS_LOCDEFER.
    std::uint32_t flags = 0;
    int block_align = 0;
    // Speaker number and byte offset within a frame.
    std::vector<std::pair<int, int>> speakers;
};

// 16-bit samples at the rate.
Layout layout_for(const Atom& type, int rate);

// Writes the source's current window of `frames` frames at `at`, one
// speaker of the layout after another.
void decode_window(DataSource& source, const Layout& layout, std::uint8_t* at);
// Decodes window after window into `frames` frames at `at`, each window
// asked for no more than its length and what the frames still hold; false
// when the source ends first (the rest is left as it is).
bool decode_whole(DataSource& source, const Layout& layout, std::uint8_t* at, int frames);

// A gain in [0, 1] as an attenuation in hundredths of a decibel.
std::int32_t attenuation_of(double gain);
// -1 (left) to +1 (right) as DirectSound's -10000 to 10000.
std::int32_t pan_of(double pan);

// A buffer description of DirectSound's size.
dsound::DSBUFFERDESC describe_buffer(std::uint32_t flags, std::uint32_t bytes, const dsound::WAVEFORMATEXTENSIBLE& format);

} // namespace norv::noise::hard::directx8
