#include <cstdio>

#include "commands.h"
#include "norv/core/crash.h"
#include "norv/core/gluck.h"

namespace quobble_tool {

namespace {

// The sanitizer's null check would end the program before the processor
// faults, and the fault is the point.
[[gnu::no_sanitize("null")]] void write_through_null()
{
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

} // namespace

int crash_command(const Arguments& arguments)
{
    if (!arguments.empty())
        throw norv::Gluck("quobble_tool::crash_command", "usage: crash");
    // The game's own data folder, where a developer looks for its dumps.
    norv::crash::install("quobble");
    const norv::String minidump = norv::crash::get_minidump_name();
    if (minidump.empty())
        throw norv::Gluck("quobble_tool::crash_command", "Could not install the crash handler");
    std::fprintf(stderr, "crash: the minidump goes to %.*s\n", static_cast<int>(minidump.size()), minidump.data());
    std::fflush(stderr);
    write_through_null();
    // Only when the write did not fault.
    return 1;
}

} // namespace quobble_tool
