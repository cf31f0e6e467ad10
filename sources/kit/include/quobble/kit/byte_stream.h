#pragma once
// The bytes of player files: an interface that files and memory both offer,
// and the little-endian fields written and read through it. Every read is
// checked; a field that cannot be read whole keeps its value.

#include <cstdint>

#include "norv/core/basic_string.h"

class ByteStream {
public:
    virtual ~ByteStream() = default;

    virtual void Write(const char* bytes, int count) = 0;
    // Answers how many bytes were read, at most count and at most the bytes
    // left.
    virtual int Read(char* bytes, int count) = 0;
    // Answers how many bytes were passed over.
    virtual int Skip(int count) = 0;
    // The bytes a read can still give: counts stored in the data are checked
    // against it before anything is made for them.
    virtual int GetRemaining() = 0;
};

void WriteInt(ByteStream& stream, std::int32_t value);
void WriteFloat(ByteStream& stream, float value);
// One byte, 0 or 1.
void WriteBool(ByteStream& stream, bool value);
void WriteByte(ByteStream& stream, std::uint8_t value);
// A byte count, then the bytes without a terminator.
void WriteString(ByteStream& stream, const norv::String& text);

// Each answers false, leaving the value as it was, when the stream ends
// before the field does.
bool ReadInt(ByteStream& stream, std::int32_t& value);
bool ReadFloat(ByteStream& stream, float& value);
// Any byte but 0 reads true.
bool ReadBool(ByteStream& stream, bool& value);
bool ReadByte(ByteStream& stream, std::uint8_t& value);
// Also false for a count below 0 or beyond the bytes left. A count of 0
// reads the empty text.
bool ReadString(ByteStream& stream, norv::String& text);
