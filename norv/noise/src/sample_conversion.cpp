/*
 * Converts integer samples between containers of 1 to 4 bytes by way of a left-aligned 32-bit
 * value. convert_samples checks the sizes, picks a converter from the table by source and output
 * bytes, and passes it a mask that clears the bits either side lacks.
 */
#include "norv/noise/sample_conversion.h"

#include <array>

namespace norv::noise {

namespace {

using Converter = void (*)(const std::uint8_t* source, int source_stride, std::uint8_t* destination,
                           int destination_stride, std::uint32_t mask, int frames);

// The sample left-aligned in 32 bits; unsigned arithmetic keeps the shifts
// defined for negative samples.
template <int Bytes>
std::uint32_t read_sample(const std::uint8_t* p)
{
    if constexpr (Bytes == 1) {
        // One-byte samples are unsigned around 128, wider ones signed: 128 becomes 0 and 0 becomes
        // 0x80000000, the lowest value.
        return static_cast<std::uint32_t>(p[0] - 128) << 24;
    } else {
        std::uint32_t value = 0;
        for (int i = 0; i < Bytes; ++i)
            value |= static_cast<std::uint32_t>(p[i]) << (8 * (4 - Bytes + i));
        return value;
    }
}

template <int Bytes>
void write_sample(std::uint8_t* p, std::uint32_t value)
{
    if constexpr (Bytes == 1) {
        p[0] = static_cast<std::uint8_t>((value >> 24) + 128);
    } else {
        for (int i = 0; i < Bytes; ++i)
            p[i] = static_cast<std::uint8_t>(value >> (8 * (4 - Bytes + i)));
    }
}

// Handles one sample per frame. The strides are separate, so one channel can be taken out of
// interleaved data. Precision is lost by cutting bits off, not by rounding.
template <int SourceBytes, int OutputBytes>
void convert(const std::uint8_t* source, int source_stride, std::uint8_t* destination, int destination_stride,
             std::uint32_t mask, int frames)
{
    for (int i = 0; i < frames; ++i) {
        write_sample<OutputBytes>(destination, read_sample<SourceBytes>(source) & mask);
        source += source_stride;
        destination += destination_stride;
    }
}

template <int SourceBytes>
constexpr std::array<Converter, 4> row{convert<SourceBytes, 1>, convert<SourceBytes, 2>, convert<SourceBytes, 3>,
                                       convert<SourceBytes, 4>};

// By source bytes, then output bytes, each from 1.
constexpr std::array<std::array<Converter, 4>, 4> converters{row<1>, row<2>, row<3>, row<4>};

} // namespace

// Keeps the top bits that both sides have: 16 and 8 give 0xFFFF0000 & 0xFF000000 = 0xFF000000.
// Both counts must be 1 to 32, as a shift by 32 is undefined.
std::uint32_t sample_mask(int source_bits, int output_bits)
{
    const std::uint32_t ones = 0xFFFFFFFFu;
    return (ones << (32 - source_bits)) & (ones << (32 - output_bits));
}

bool convert_samples(const void* source, int source_stride, int source_bytes, int source_bits, void* destination,
                     int destination_stride, int output_bits, int frames)
{
    // These checks guard both the table indices and the shifts in sample_mask; on failure the
    // destination is left untouched.
    if (source_bytes < 1 || source_bytes > 4 || source_bits < 1 || source_bits > 8 * source_bytes ||
        output_bits < 1 || output_bits > 32)
        return false;
    // Rounds up to whole bytes, so 12 bits take 2.
    const int output_bytes = (output_bits + 7) / 8;
    converters[static_cast<std::size_t>(source_bytes - 1)][static_cast<std::size_t>(output_bytes - 1)](
        static_cast<const std::uint8_t*>(source), source_stride, static_cast<std::uint8_t*>(destination),
        destination_stride, sample_mask(source_bits, output_bits), frames);
    return true;
}

} // namespace norv::noise
