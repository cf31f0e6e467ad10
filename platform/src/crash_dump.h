#pragma once
// Writing the crash dumps from inside a signal handler: async-signal-safe
// calls only, no allocation, fixed buffers.

#include <cstddef>
#include <cstdint>

#include <signal.h>

namespace norv::platform::crash_dump {

// Buffered output to a file descriptor.
class Writer {
public:
    explicit Writer(int fd) : fd_(fd) {}
    ~Writer() { flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    int fd() const { return fd_; }
    void text(const char* text);
    void bytes(const char* data, std::size_t size);
    void decimal(std::int64_t value);
    // "0x" and 16 digits.
    void hex(std::uint64_t value);
    // The whole content of a file, as far as it can be read.
    void file(const char* path);
    void flush();

private:
    int fd_;
    std::size_t used_ = 0;
    char buffer_[4096];
};

struct Fault {
    int signal;
    const siginfo_t* info;
    const void* context; // the ucontext_t the kernel handed the handler
    void* const* frames;
    int frame_count;
};

// The minidump's content under its title line.
void write_report(Writer& out, const char* title, const Fault& fault);
// The full dump's "memory" section.
void write_memory(Writer& out);

} // namespace norv::platform::crash_dump
