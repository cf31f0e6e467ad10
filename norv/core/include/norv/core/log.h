#pragma once
// The engine's one log. Text goes in item by item, each item under the log's
// own lock, so writers on several threads interleave only between items.
// Messages carry their own line ends; nothing is added between items.

#include <cstddef>

#include "norv/core/basic_string.h"
#include "norv/core/lock.h"

namespace norv::logs {

class Log : public CriticalSection {
public:
    ~Log() override = default;

    virtual void write(const char* first, const char* last) = 0;
    // Notifications without text; the message tags call the last two.
    virtual void on_notice() = 0;
    virtual void on_error() = 0;
    virtual void on_warning() = 0;
};

// Message tags: a line that reports a failure starts with one.
struct ErrorTag {};
struct WarningTag {};
inline constexpr ErrorTag error{};
inline constexpr WarningTag warning{};

// The current log; throws norv::Gluck while no creator has run.
Log& log();

// Makes the standard-output log the current one. The log lives until the
// process ends, also when a later creator replaces it.
class Creator {
public:
    // The application's name; the standard-output log does not use it.
    explicit Creator(const String& application_name);
};

// From now on every log writes to standard error: a run that prints its own
// lines on standard output keeps the log out of them.
void write_to_standard_error();

Log& operator<<(Log& log, const char* text);
Log& operator<<(Log& log, const String& text);
Log& operator<<(Log& log, int value);
Log& operator<<(Log& log, double value);
Log& operator<<(Log& log, ErrorTag tag);
Log& operator<<(Log& log, WarningTag tag);

} // namespace norv::logs

namespace norv {

// vsnprintf into the caller's buffer, numbers as in the "C" locale; answers
// vsnprintf's result.
__attribute__((format(printf, 3, 4))) int format_to_buffer(char* buffer, std::size_t size, const char* format,
                                                           ...);

} // namespace norv
