#pragma once
// Little-endian fields from bytes held in memory. A read past the end fails
// for good: it and every later read give zeros, and ok() answers false.

#include <cstddef>
#include <cstdint>
#include <string>

namespace norv::noise::xm {

class ByteReader {
public:
    ByteReader(const char* data, std::size_t size) : data_(data), size_(size) {}

    bool ok() const { return ok_; }
    std::size_t remaining() const { return size_ - position_; }

    // The next n bytes, or null (and failed) when fewer are left.
    const char* take(std::size_t n)
    {
        if (!ok_ || n > remaining()) {
            ok_ = false;
            return nullptr;
        }
        const char* at = data_ + position_;
        position_ += n;
        return at;
    }
    void skip(std::size_t n) { take(n); }

    std::uint8_t u8()
    {
        const char* at = take(1);
        return at ? static_cast<std::uint8_t>(*at) : 0;
    }
    std::uint16_t u16()
    {
        const std::uint8_t low = u8();
        return static_cast<std::uint16_t>(low | u8() << 8);
    }
    std::uint32_t u32()
    {
        const std::uint16_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }
    std::int8_t s8() { return static_cast<std::int8_t>(u8()); }
    std::string text(std::size_t n)
    {
        const char* at = take(n);
        return at ? std::string(at, n) : std::string();
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

} // namespace norv::noise::xm
