#include "norv/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "norv/core/gluck.h"
#include "norv/core/number_format.h"
#include "platform/text.h"

namespace norv::logs {

namespace {

// Where every log writes; standard output unless a run keeps that for
// itself.
constinit std::atomic<std::FILE*> destination{nullptr};

std::FILE* output()
{
    std::FILE* const chosen = destination.load(std::memory_order_acquire);
    return chosen != nullptr ? chosen : stdout;
}

class StandardOutputLog : public Log {
public:
    // A replaced log stays reachable from its successor: another thread may
    // still be writing through it.
    explicit StandardOutputLog(Log* replaced) : replaced_(replaced) {}

    void write(const char* first, const char* last) override
    {
        // Printing stops at an embedded zero, as for a C string.
        last = std::find(first, last, '\0');
        std::FILE* const file = output();
        std::fwrite(first, 1, static_cast<std::size_t>(last - first), file);
        // Each item reaches the output at once, so a crash right after a
        // message loses nothing even when the output is a file.
        std::fflush(file);
    }
    void on_notice() override {}
    void on_error() override {}
    void on_warning() override {}

private:
    [[maybe_unused]] Log* replaced_;
};

constinit std::atomic<Log*> current{nullptr};

Log& write_number(Log& log, const char (&text)[convert::number_buffer_size], int length)
{
    if (length > 0)
        log.write(text, text + length);
    return log;
}

} // namespace

Log& log()
{
    Log* const found = current.load(std::memory_order_acquire);
    if (found == nullptr)
        throw Gluck("norv::logs::log", "Log char don't exists");
    return *found;
}

void write_to_standard_error()
{
    destination.store(stderr, std::memory_order_release);
}

Creator::Creator(const String&)
{
    current.store(new StandardOutputLog(current.load(std::memory_order_acquire)), std::memory_order_release);
}

Log& operator<<(Log& log, const char* text)
{
    const LockGuard guard(log);
    log.write(text, text + std::strlen(text));
    return log;
}

Log& operator<<(Log& log, const String& text)
{
    const LockGuard guard(log);
    log.write(text.begin(), text.end());
    return log;
}

Log& operator<<(Log& log, int value)
{
    const LockGuard guard(log);
    char text[convert::number_buffer_size];
    return write_number(log, text, convert::format_int(text, value));
}

Log& operator<<(Log& log, double value)
{
    const LockGuard guard(log);
    char text[convert::number_buffer_size];
    return write_number(log, text, convert::format_double(text, value));
}

Log& operator<<(Log& log, ErrorTag)
{
    const LockGuard guard(log);
    log.on_error();
    return log;
}

Log& operator<<(Log& log, WarningTag)
{
    const LockGuard guard(log);
    log.on_warning();
    return log;
}

} // namespace norv::logs

namespace norv {

int format_to_buffer(char* buffer, std::size_t size, const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    const int result = platform::vformat(buffer, size, format, arguments);
    va_end(arguments);
    return result;
}

} // namespace norv
