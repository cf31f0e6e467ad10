/*
 * Settles the question about a full dump either from an environment variable or, in a process
 * started only to ask it, by a message box whose answer becomes the exit status.
 */
#include "crash_question.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/crash.h"
#include "platform/message_box.h"

namespace norv::platform {

namespace {

bool started_as_question()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string command_line{std::istreambuf_iterator<char>(file), {}};
    // The program's name, then the argument, each ending in a zero byte.
    const std::string::size_type name_end = command_line.find('\0');
    if (name_end == std::string::npos)
        return false;
    const std::string_view rest = std::string_view(command_line).substr(name_end + 1);
    // sizeof counts the closing zero, so the rest must be the argument and its zero byte alone;
    // one further argument makes it differ.
    return rest == std::string_view(crash_question::argument, sizeof crash_question::argument);
}

} // namespace

CrashQuestion crash_question_from_environment()
{
    const char* answer = std::getenv("NORV_MESSAGEBOX");
    if (answer == nullptr)
        return CrashQuestion::ask;
    // Set to anything but "yes", even to nothing, it means no.
    return std::string_view(answer) == "yes" ? CrashQuestion::yes : CrashQuestion::no;
}

void crash_question::run_if_asked()
{
    if (started_as_question())
        std::_Exit(static_cast<int>(message_box(crash_question_caption, crash_question_text,
                                                MessageBoxButtons::yes_no, MessageBoxIcon::error)));
}

} // namespace norv::platform
