#pragma once
// Player file bytes read from or written to an open file.

#include "norv/core/file.h"
#include "quobble/kit/byte_stream.h"

class ByteStreamFile : public ByteStream {
public:
    // The file stays the caller's and must outlive the stream.
    explicit ByteStreamFile(norv::File& file) : file_(file) {}

    void Write(const char* bytes, int count) override;
    int Read(char* bytes, int count) override;
    int Skip(int count) override;
    int GetRemaining() override;

private:
    norv::File& file_;
};
