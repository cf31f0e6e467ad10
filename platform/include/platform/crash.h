#pragma once
// The crash handler: signal handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and
// SIGABRT that write dump files and end the process with status 255.
//
// The handler runs on an alternate stack of the installing thread, so a stack
// overflow there is caught too (other threads run it on their own stack), and
// uses async-signal-safe calls only: the names, buffers and the stack exist
// from install on, and backtrace() has been primed.
//
// The minidump is text: a header (signal, code, address, process and thread
// ids), the registers, the backtrace, then /proc/self/maps and
// /proc/self/status. The full dump holds the same, then a "memory" section:
// for every readable private mapping that is writable or has no file behind
// it, a "region" line (its maps line), then "chunk <address> <length>" lines
// each followed by that many raw bytes and a line end. Chunks that are all
// zero or cannot be read are left out; a region over 1 GiB, or past 4 GiB
// in all, is listed as "skipped".

#include <string>

namespace norv::platform {

// Whether the full dump is written after a crash.
enum class CrashQuestion {
    no,
    yes,
    // A new run of this program (/proc/self/exe with a private argument,
    // recognised before main) asks with a message box, which without a
    // display answers no at once; its answer decides.
    ask,
};

// NORV_MESSAGEBOX=yes answers yes, any other value no; without it, ask.
CrashQuestion crash_question_from_environment();

// Replaces an installed handler. False, installing nothing, when a name does
// not fit the handler's buffers or a signal handler cannot be set.
bool install_crash_handler(const std::string& minidump_path, const std::string& fulldump_path,
                           CrashQuestion question);
// Puts back the handlers and the alternate stack that were there before;
// call it on the thread that installed.
void uninstall_crash_handler();

// The question box's text and caption.
inline constexpr char crash_question_text[] =
    "Whoops! There's been an error. Do you want to generate a complete memory dump?";
inline constexpr char crash_question_caption[] = "Fatal Error";

} // namespace norv::platform
