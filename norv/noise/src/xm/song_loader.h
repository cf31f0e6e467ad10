#pragma once
// Reads a module file into a Song.

#include <cstddef>

#include "norv/noise/xm/song.h"

namespace norv::noise::xm {

// Bytes larger than this are not read as a module.
inline constexpr std::size_t max_module_bytes = 64 << 20;

// False when the bytes are not a whole module: the identification text is
// wrong, a count lies outside what the format holds, or the data ends early.
// Samples with an override file take its sound (see sample_override.h).
bool load_song(const char* data, std::size_t size, Song& song);

} // namespace norv::noise::xm
