#pragma once
// The LZW decoding of a GIF image's data, with the sub-blocks already
// joined into one run of bytes.

#include <cstddef>
#include <cstdint>

namespace norv::pictureformat::gif {

// Writes the decoded pixels as colour-table words to out, at most capacity
// of them, and answers how many it wrote. Decoding ends at the end code, at
// the end of the bytes, when out is full, or at a code the table cannot
// hold. minimum_code_size is 0 to 11; colour_mask + 1 table entries are
// readable.
std::size_t decode_lzw(const std::uint8_t* bytes, std::size_t size, int minimum_code_size,
                       const std::uint32_t* table, int colour_mask, std::uint32_t* out, std::size_t capacity);

} // namespace norv::pictureformat::gif
