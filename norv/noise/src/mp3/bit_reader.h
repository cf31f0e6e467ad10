#pragma once
// Big-endian bit reading over a byte range. Bits past the end read as zeros,
// so corrupt lengths give wrong values, never a read outside the range.

#include <cstdint>
#include <cstring>

namespace norv::noise::mp3 {

class BitReader {
public:
    BitReader(const std::uint8_t* data, int size) : data_(data), size_(size) {}

    // 0 to 24 bits.
    std::uint32_t peek(int count) const {
        return count == 0 ? 0 : (window() << (position_ & 7)) >> (32 - count);
    }
    std::uint32_t read(int count) {
        const std::uint32_t value = peek(count);
        position_ += count;
        return value;
    }
    bool read_bit() { return read(1) != 0; }
    void skip(int count) { position_ += count; }

    int position() const { return position_; }
    void set_position(int position) { position_ = position; }

private:
    // 32 bits from the byte holding the current position on.
    std::uint32_t window() const {
        const int byte = position_ >> 3;
        if (byte + 4 <= size_) {
            std::uint32_t value;
            std::memcpy(&value, data_ + byte, 4);
            return __builtin_bswap32(value);
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | (byte + i < size_ ? data_[byte + i] : 0u);
        return value;
    }

    const std::uint8_t* data_;
    int size_;
    int position_ = 0;
};

} // namespace norv::noise::mp3
