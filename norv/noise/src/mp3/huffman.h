#pragma once
// Lookup tables for the Huffman codes, built once from the code lists: the
// first 8 bits index a table whose entry is either a symbol with its length
// or a second table for the longer codes that share those 8 bits.

#include <cstdint>
#include <vector>

#include "bit_reader.h"

namespace norv::noise::mp3 {

class HuffmanTable {
public:
    HuffmanTable() = default;
    // Symbols decode as row << 4 | column.
    HuffmanTable(const std::uint16_t* codes, const std::uint8_t* lengths, int symbols, int columns);

    bool empty() const { return entries_.empty(); }

    int decode(BitReader& bits) const {
        Entry entry = entries_[bits.peek(first_bits)];
        if (entry.next_bits) {
            bits.skip(first_bits);
            entry = entries_[entry.value + bits.peek(entry.next_bits)];
        }
        bits.skip(entry.length);
        return entry.value;
    }

private:
    static constexpr int first_bits = 8;
    struct Entry {
        std::uint16_t value = 0; // symbol, or where the second table starts
        std::uint8_t length = 0; // bits taken at this level
        std::uint8_t next_bits = 0;
    };
    std::vector<Entry> entries_;
};

// Pair tables by table_select (0-31) with their linbits, and the two
// quadruple tables.
struct PairTable {
    const HuffmanTable* table;
    int linbits;
};
const PairTable& pair_table(int select);
const HuffmanTable& quad_table(int select);

} // namespace norv::noise::mp3
