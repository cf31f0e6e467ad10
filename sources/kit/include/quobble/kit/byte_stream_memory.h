#pragma once
// Player file bytes in memory: writes append; reads and skips take at most
// the bytes after the read position and move it on.

#include <utility>
#include <vector>

#include "quobble/kit/byte_stream.h"

class ByteStreamMemory : public ByteStream {
public:
    ByteStreamMemory() = default;
    explicit ByteStreamMemory(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

    void Write(const char* bytes, int count) override;
    int Read(char* bytes, int count) override;
    int Skip(int count) override;
    int GetRemaining() override;

    const std::vector<char>& GetBytes() const { return bytes_; }

private:
    std::vector<char> bytes_;
    std::size_t position_ = 0;
};
