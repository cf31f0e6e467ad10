#pragma once
// Pixel memory of the Direct3D 9-shaped runtime: sizes of levels and the
// 2 x 2 box filter that builds each smaller mipmap level in the texture's own
// format, the same on every machine.

#include <cstdint>
#include <vector>

#include "platform/d3d9.h"

namespace norv::platform::d3d9 {

// Levels of a full chain down to 1 x 1.
std::uint32_t full_chain_levels(std::uint32_t width, std::uint32_t height);
// width >> level, at least 1.
std::uint32_t level_size(std::uint32_t size, std::uint32_t level);

// One level in memory: rows of width pixels at pitch bytes.
struct LevelMemory {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t pitch = 0;
    std::vector<std::uint8_t> bytes;

    LevelMemory() = default;
    LevelMemory(std::uint32_t width, std::uint32_t height, Format format);
};

// Every pixel reads alpha 1: the format has no alpha, or each pixel's alpha
// bits are all set.
bool is_opaque(Format format, const LevelMemory& level);

// Each pixel of next is the rounded mean of the 2 x 2 (or 2 x 1, 1 x 2)
// block of source it covers, per channel of the format.
void box_filter(Format format, const LevelMemory& source, LevelMemory& next);

} // namespace norv::platform::d3d9
