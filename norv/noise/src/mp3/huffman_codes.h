#pragma once
// The standard's Huffman code tables as listed: a code word and its length
// for every symbol. The decoder builds its lookup tables from them once.

#include <cstdint>

namespace norv::noise::mp3 {

struct HuffmanCodes {
    const std::uint16_t* codes; // null for a table that decodes as zeros
    const std::uint8_t* lengths;
    int size;     // symbols: rows x columns for pairs, 16 for quadruples
    int linbits;
};

extern const HuffmanCodes pair_codes[32];
extern const HuffmanCodes quad_codes[2];

} // namespace norv::noise::mp3
