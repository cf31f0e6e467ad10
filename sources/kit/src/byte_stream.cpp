/*
 * Writes and reads plain values over a ByteStream in a little-endian layout that does not depend
 * on the machine. Nothing in the data tells the type, so values must be read back in the order
 * they were written. The readers return false when bytes run short and then leave the caller's
 * value as it was, though the stream may have moved on.
 */
#include "quobble/kit/byte_stream.h"

#include <bit>

namespace {

// Lowest byte first: 0x01020304 goes out as 04 03 02 01.
void write_le32(ByteStream& stream, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff),
                           static_cast<char>((value >> 16) & 0xff), static_cast<char>((value >> 24) & 0xff)};
    stream.Write(bytes, 4);
}

bool read_le32(ByteStream& stream, std::uint32_t& value)
{
    // Unsigned, so that a byte such as 0xff does not widen to a negative number and overwrite the
    // higher bytes when combined.
    unsigned char bytes[4];
    if (stream.Read(reinterpret_cast<char*>(bytes), 4) != 4)
        return false;
    value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
            std::uint32_t{bytes[3]} << 24;
    return true;
}

} // namespace

void WriteInt(ByteStream& stream, std::int32_t value)
{
    write_le32(stream, static_cast<std::uint32_t>(value));
}

void WriteFloat(ByteStream& stream, float value)
{
    // The bit pattern is stored, not a converted number, so the value comes back exactly: 1.0f is
    // 0x3f800000 and goes out as 00 00 80 3f.
    write_le32(stream, std::bit_cast<std::uint32_t>(value));
}

void WriteBool(ByteStream& stream, bool value)
{
    WriteByte(stream, value ? 1 : 0);
}

void WriteByte(ByteStream& stream, std::uint8_t value)
{
    const char byte = static_cast<char>(value);
    stream.Write(&byte, 1);
}

// The length in bytes comes first, then the bytes with no terminator.
void WriteString(ByteStream& stream, const norv::String& text)
{
    WriteInt(stream, static_cast<std::int32_t>(text.size()));
    stream.Write(text.data(), static_cast<int>(text.size()));
}

bool ReadInt(ByteStream& stream, std::int32_t& value)
{
    std::uint32_t bits = 0;
    if (!read_le32(stream, bits))
        return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool ReadFloat(ByteStream& stream, float& value)
{
    std::uint32_t bits = 0;
    if (!read_le32(stream, bits))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool ReadBool(ByteStream& stream, bool& value)
{
    std::uint8_t byte = 0;
    if (!ReadByte(stream, byte))
        return false;
    // Any byte but zero reads as true, not just the 1 that WriteBool writes.
    value = byte != 0;
    return true;
}

bool ReadByte(ByteStream& stream, std::uint8_t& value)
{
    char byte = 0;
    if (stream.Read(&byte, 1) != 1)
        return false;
    value = static_cast<std::uint8_t>(byte);
    return true;
}

bool ReadString(ByteStream& stream, norv::String& text)
{
    std::int32_t count = 0;
    // The length is checked against what is left before the buffer is sized, so a damaged one
    // cannot ask for a huge allocation.
    if (!ReadInt(stream, count) || count < 0 || count > stream.GetRemaining())
        return false;
    norv::String read;
    read.resize(static_cast<norv::String::size_type>(count));
    if (stream.Read(read.begin(), count) != count)
        return false;
    text = read;
    return true;
}
