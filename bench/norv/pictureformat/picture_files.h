#pragma once
// The benchmark pictures, made when the benchmarks are built, and the
// decoding loop of our side.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

inline std::vector<std::uint8_t> read_picture(const std::string& name)
{
    std::ifstream in(std::string(BENCH_PICTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Decodes a file with one of our decoders into B, G, R, A rows, as the
// texture upload asks for a frame.
template <class Decoder>
void decode_rows(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& rows)
{
    Decoder decoder(file.data(), file.size());
    const int width = decoder.get_width(0);
    rows.resize(static_cast<std::size_t>(width) * decoder.get_height(0) * 4);
    decoder.reset(0, 0);
    decoder.unpack_scanlines(rows.data(), static_cast<std::ptrdiff_t>(width) * 4, decoder.get_height(0));
}

} // namespace bench
