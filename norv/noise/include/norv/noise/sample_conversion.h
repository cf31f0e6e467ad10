#pragma once
// Integer PCM samples from one depth to another. A sample is read as a signed
// value left-aligned in 32 bits (8-bit samples are unsigned, 128 being
// silence), masked to the bits both depths hold, and its top bytes are
// written little-endian.

#include <cstdint>

namespace norv::noise {

// Converts `frames` samples, `source_stride` and `destination_stride` bytes
// apart. source_bytes (the container, 1 to 4) and source_bits (the declared
// precision, 1 to 8 * source_bytes) describe the source; output_bits (1 to
// 32) the destination, which takes (output_bits + 7) / 8 bytes a sample.
// Answers false, writing nothing, for a description outside those ranges.
bool convert_samples(const void* source, int source_stride, int source_bytes, int source_bits, void* destination,
                     int destination_stride, int output_bits, int frames);

// The bits both precisions keep, left-aligned: 12-bit samples lose their low
// four bits of a 16-bit container. Precisions are 1 to 32.
std::uint32_t sample_mask(int source_bits, int output_bits);

} // namespace norv::noise
