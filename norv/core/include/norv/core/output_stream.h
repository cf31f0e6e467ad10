#pragma once
// Where written bytes go: a file, or memory in tests.

namespace norv {

class OutputStream {
public:
    virtual ~OutputStream() = default;
    // Returns the number of bytes written.
    virtual int write(const char* first, const char* last) = 0;
    virtual void flush() = 0;
};

} // namespace norv
