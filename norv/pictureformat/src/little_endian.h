#pragma once
// Multi-byte fields of picture files, read byte by byte.

#include <cstdint>

namespace norv::pictureformat {

inline std::uint32_t read_le32(const std::uint8_t* bytes)
{
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

} // namespace norv::pictureformat
