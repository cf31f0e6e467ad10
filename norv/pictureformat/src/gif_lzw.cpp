/*
 * Turns LZW codes into colour words while growing a table of strings. Each string is stored as the
 * code of its beginning plus one last index, so it is unwound backwards onto a stack and written
 * from the top. CodeReader delivers codes of the current width, which grows as the table fills and
 * falls back at a clear code. Damaged or cut input ends the loop, and the pixels written so far
 * still count.
 */
#include "gif_lzw.h"

#include <array>

namespace norv::pictureformat::gif {
namespace {

constexpr int table_size = 4096;
constexpr int max_code_size = 12;

// Codes are packed least significant bit first.
class CodeReader {
public:
    CodeReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    // False at the end of the bytes.
    bool read(int bits, int& code)
    {
        // At most 11 bits are waiting when a byte is added, so the 32-bit buffer cannot overflow.
        while (count_ < bits) {
            if (next_ == size_)
                return false;
            buffer_ |= static_cast<std::uint32_t>(bytes_[next_++]) << count_;
            count_ += 8;
        }
        code = static_cast<int>(buffer_ & ((1u << bits) - 1));
        buffer_ >>= bits;
        count_ -= bits;
        return true;
    }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t next_ = 0;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

} // namespace

std::size_t decode_lzw(const std::uint8_t* bytes, std::size_t size, int minimum_code_size,
                       const std::uint32_t* table, int colour_mask, std::uint32_t* out, std::size_t capacity)
{
    // A minimum code size of 2 gives clear code 4, end code 5, first free slot 6, codes 3 bits
    // wide and a limit of 8.
    const int clear_code = 1 << minimum_code_size;
    const int end_code = clear_code + 1;
    const int first_free = clear_code + 2;
    const int initial_limit = 1 << (minimum_code_size + 1);
    int code_size = minimum_code_size + 1;
    int next_code = first_free;
    int code_limit = initial_limit;

    // Zeroed, so a code that walks into a slot never filled ends at 0. Every
    // chain is at most one step per slot plus the repeated first character;
    // a longer one only comes from a cycle in a damaged stream.
    std::array<std::uint16_t, table_size> prefix{};
    std::array<std::uint8_t, table_size> suffix{};
    std::array<std::uint8_t, table_size + 1> stack;

    CodeReader reader(bytes, size);
    std::size_t written = 0;
    int old_code = 0;
    int first_character = 0;
    int code = 0;
    if (!reader.read(code_size, code))
        return 0;
    while (code != end_code) {
        if (code == clear_code) {
            code_size = minimum_code_size + 1;
            next_code = first_free;
            code_limit = initial_limit;
            if (!reader.read(code_size, code))
                break;
            old_code = code;
            // The code after a clear is taken as a plain colour index and fills no slot, as there
            // is no string before it to extend.
            first_character = code & colour_mask;
            if (written == capacity)
                break;
            out[written++] = table[first_character];
        } else {
            const int input_code = code;
            // Beyond the next slot the stream refers to nothing it has made.
            if (code > next_code)
                break;
            int depth = 0;
            if (code == next_code) {
                // The code names the slot about to be filled: its string is the previous one
                // followed by that string's own first index, pushed first because it comes out
                // last.
                stack[depth++] = static_cast<std::uint8_t>(first_character);
                code = old_code;
            }
            // Codes up to colour_mask are colours and end the chain. For the string 1 2 3 this
            // pushes 3 and 2; the 1 is pushed below.
            while (code > colour_mask && depth < table_size) {
                stack[depth++] = suffix[code];
                code = prefix[code];
            }
            if (depth == table_size)
                break;
            first_character = code & colour_mask;
            stack[depth++] = static_cast<std::uint8_t>(first_character);
            if (capacity - written < static_cast<std::size_t>(depth)) {
                // The beginning of the string still fills what room is left.
                while (written < capacity)
                    out[written++] = table[stack[--depth]];
                break;
            }
            while (depth > 0)
                out[written++] = table[stack[--depth]];
            // Once all 4096 slots are filled, nothing is added and the width stays at 12 bits
            // until a clear code.
            if (next_code < code_limit) {
                prefix[next_code] = static_cast<std::uint16_t>(old_code);
                suffix[next_code] = static_cast<std::uint8_t>(first_character);
                ++next_code;
                old_code = input_code;
                // Starting from 3-bit codes, filling slot 7 makes next_code 8, so the next code is
                // read with 4 bits and the limit becomes 16.
                if (next_code >= code_limit && code_size < max_code_size) {
                    ++code_size;
                    code_limit <<= 1;
                }
            }
        }
        if (!reader.read(code_size, code))
            break;
    }
    return written;
}

} // namespace norv::pictureformat::gif
