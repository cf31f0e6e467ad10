/*
 * Expands the code lists into two-level tables for HuffmanTable::decode(). The constructor first
 * reserves and links a second table for each prefix of long codes, then copies each symbol into
 * the slots whose leading bits equal its code. The full set is built on the first call of
 * pair_table() or quad_table() and stays constant afterwards.
 */
#include "huffman.h"

#include <algorithm>

#include "huffman_codes.h"

namespace norv::noise::mp3 {

HuffmanTable::HuffmanTable(const std::uint16_t* codes, const std::uint8_t* lengths, int symbols,
                           int columns)
    : entries_(1 << first_bits) {
    // Longest code behind each 8-bit prefix, to size the second tables.
    int longest[1 << first_bits] = {};
    for (int symbol = 0; symbol < symbols; ++symbol) {
        const int length = lengths[symbol];
        if (length > first_bits) {
            // The 11-bit code 22 shifted right by 3 falls under prefix 2.
            const int prefix = codes[symbol] >> (length - first_bits);
            longest[prefix] = std::max(longest[prefix], length);
        }
    }
    for (int prefix = 0; prefix < (1 << first_bits); ++prefix) {
        if (!longest[prefix]) continue;
        const int next_bits = longest[prefix] - first_bits;
        // The size before the resize is where the new second table starts, 256 for the first one.
        // A nonzero next_bits is what marks the entry as a link.
        entries_[prefix] = {std::uint16_t(entries_.size()), 0, std::uint8_t(next_bits)};
        entries_.resize(entries_.size() + (std::size_t(1) << next_bits));
    }
    for (int symbol = 0; symbol < symbols; ++symbol) {
        const int length = lengths[symbol];
        const int code = codes[symbol];
        // With 6 columns, symbol 13 is row 2, column 1, stored as 0x21.
        const auto value = std::uint16_t((symbol / columns) << 4 | symbol % columns);
        if (length <= first_bits) {
            const int spread = first_bits - length;
            // The 3-bit code 5 fills entries 160 to 191, so the five bits after it do not matter.
            for (int i = 0; i < (1 << spread); ++i) {
                entries_[(code << spread) + i] = {value, std::uint8_t(length), 0};
            }
            continue;
        }
        const Entry& link = entries_[code >> (length - first_bits)];
        const int rest = length - first_bits;
        // With next_bits 4, a 10-bit code has 2 bits left and fills 4 entries.
        const int spread = link.next_bits - rest;
        const int suffix = code & ((1 << rest) - 1);
        for (int i = 0; i < (1 << spread); ++i) {
            entries_[link.value + (suffix << spread) + i] = {value, std::uint8_t(rest), 0};
        }
    }
}

namespace {

// pairs holds pointers into by_codes and none of the same object, so an instance must not be
// copied or moved.
struct Tables {
    HuffmanTable by_codes[32];
    PairTable pairs[32];
    HuffmanTable quads[2];
    HuffmanTable none;

    Tables() {
        for (int select = 0; select < 32; ++select) {
            const HuffmanCodes& codes = pair_codes[select];
            // none has no entries, so test empty() before decoding with it.
            const HuffmanTable* table = &none;
            if (codes.codes) {
                // Tables that share code lists share one lookup table.
                int first = select;
                while (first > 0 && pair_codes[first - 1].codes == codes.codes) --first;
                if (first == select) {
                    by_codes[select] = HuffmanTable(codes.codes, codes.lengths, codes.size * codes.size, codes.size);
                }
                table = &by_codes[first];
            }
            pairs[select] = {table, codes.linbits};
        }
        for (int select = 0; select < 2; ++select) {
            quads[select] = HuffmanTable(quad_codes[select].codes, quad_codes[select].lengths, 16, 16);
        }
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

} // namespace

const PairTable& pair_table(int select) { return tables().pairs[select]; }
const HuffmanTable& quad_table(int select) { return tables().quads[select]; }

} // namespace norv::noise::mp3
