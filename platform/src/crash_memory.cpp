// The full dump's copy of the process's memory, read through /proc/self/mem
// while the process stands still in its crash handler.

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "crash_dump.h"

namespace norv::platform::crash_dump {

namespace {

// The longest single mapping copied, 1 GiB, and the most that all copied mappings may add up to, 4
// GiB, both measured by mapping length.
constexpr std::uint64_t region_limit = std::uint64_t{1} << 30;
constexpr std::uint64_t total_limit = std::uint64_t{4} << 30;
constexpr std::size_t chunk_size = 64 * 1024;

// Static: the alternate stack is no place for it.
char chunk[chunk_size];

// The lines of a file read through a fixed buffer. A line longer than the
// buffer comes in pieces.
class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // Gives the next line without its newline. The pointer leads into buffer_ and holds only until
    // the next call, which may move or overwrite the bytes. A read error ends the file just as its
    // end does; false comes once nothing is left.
    bool next(const char*& line, std::size_t& size)
    {
        for (;;) {
            if (const void* end = std::memchr(buffer_ + start_, '\n', end_ - start_)) {
                line = buffer_ + start_;
                size = static_cast<std::size_t>(static_cast<const char*>(end) - line);
                start_ += size + 1;
                return true;
            }
            // The buffer is full and holds no newline, so its 8192 bytes go out as one piece;
            // start_ at end_ makes the next call begin with an empty buffer.
            if (start_ == 0 && end_ == sizeof buffer_) {
                line = buffer_;
                size = end_;
                start_ = end_;
                return true;
            }
            std::memmove(buffer_, buffer_ + start_, end_ - start_);
            end_ -= start_;
            start_ = 0;
            const ssize_t got = ::read(fd_, buffer_ + end_, sizeof buffer_ - end_);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                // A last line without a newline is still handed out; the call after it finds end_
                // at 0 here and returns false.
                if (end_ == 0)
                    return false;
                line = buffer_;
                size = end_;
                start_ = end_;
                return true;
            }
            end_ += static_cast<std::size_t>(got);
        }
    }

private:
    int fd_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    char buffer_[8192];
};

struct Mapping {
    std::uint64_t start;
    std::uint64_t end;
    bool readable;
    bool writable;
    bool is_private;
    bool has_name; // a file, or a kernel name such as "[vvar]"
};

// Reads lowercase hex digits and leaves at on the first other character; false when there was no
// digit. For "1f-" the value goes 1, then 1 * 16 + 15 = 31, and at stops on the dash.
bool parse_hex(const char*& at, const char* end, std::uint64_t& value)
{
    const char* first = at;
    value = 0;
    for (; at != end; ++at) {
        const char c = *at;
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return at != first;
}

void skip_field(const char*& at, const char* end)
{
    while (at != end && *at == ' ')
        ++at;
    while (at != end && *at != ' ')
        ++at;
}

// "start-end perms offset device inode   name"
bool parse_mapping(const char* line, std::size_t size, Mapping& mapping)
{
    const char* at = line;
    const char* end = line + size;
    // The order matters: the tests for the end come before the character is read, and five
    // characters must remain for the space and the four permission letters. Empty or reversed
    // ranges are refused, so end - start is never zero or wrapped.
    if (!parse_hex(at, end, mapping.start) || at == end || *at++ != '-' || !parse_hex(at, end, mapping.end) ||
        end - at < 5 || *at++ != ' ' || mapping.end <= mapping.start)
        return false;
    mapping.readable = at[0] == 'r';
    mapping.writable = at[1] == 'w';
    mapping.is_private = at[3] == 'p';
    at += 4;
    for (int field = 0; field < 3; ++field)
        skip_field(at, end);
    while (at != end && *at == ' ')
        ++at;
    mapping.has_name = at != end;
    return true;
}

// Read-only file mappings hold what their files hold; shared ones belong to
// other processes as well; kernel pages such as [vvar] may not be readable.
bool worth_copying(const Mapping& mapping)
{
    return mapping.readable && mapping.is_private && (mapping.writable || !mapping.has_name);
}

bool all_zero(const char* data, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0)
            return false;
    }
    return true;
}

void copy_region(Writer& out, int memory, const Mapping& mapping)
{
    // A mapping of 0x21000 bytes goes in steps of 65536, 65536 and 4096.
    for (std::uint64_t address = mapping.start; address < mapping.end; address += chunk_size) {
        const std::uint64_t left = mapping.end - address;
        const std::size_t wanted = left < chunk_size ? static_cast<std::size_t>(left) : chunk_size;
        const ssize_t got = ::pread(memory, chunk, wanted, static_cast<off_t>(address));
        // The sign is tested before the cast, as -1 would become a huge size. Unreadable and
        // all-zero chunks leave no entry, and the copy goes on with the next address.
        if (got <= 0 || all_zero(chunk, static_cast<std::size_t>(got)))
            continue;
        out.text("chunk ");
        out.hex(address);
        out.text(" ");
        // The byte count lets a reader step over the raw bytes, which may themselves contain
        // newlines.
        out.decimal(got);
        out.text("\n");
        out.bytes(chunk, static_cast<std::size_t>(got));
        out.text("\n");
    }
}

} // namespace

void write_memory(Writer& out)
{
    out.text("memory:\n");
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    const int memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (maps >= 0 && memory >= 0) {
        LineReader lines(maps);
        std::uint64_t total = 0;
        const char* line = nullptr;
        std::size_t size = 0;
        while (lines.next(line, size)) {
            Mapping mapping{};
            if (!parse_mapping(line, size, mapping) || !worth_copying(mapping))
                continue;
            out.text("region ");
            out.bytes(line, size);
            out.text("\n");
            const std::uint64_t length = mapping.end - mapping.start;
            // Only lengths that fit are added, so total stays within total_limit and the
            // subtraction cannot wrap. With 3.5 GiB counted, a region of 600 MiB is skipped, but a
            // later one of 100 MiB is still copied.
            if (length > region_limit || length > total_limit - total) {
                out.text("skipped\n");
                continue;
            }
            total += length;
            copy_region(out, memory, mapping);
        }
    }
    if (maps >= 0)
        ::close(maps);
    if (memory >= 0)
        ::close(memory);
    out.flush();
}

} // namespace norv::platform::crash_dump
