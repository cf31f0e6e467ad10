#include "platform/crash.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "crash_dump.h"
#include "crash_question.h"

namespace norv::platform {

namespace {

constexpr int handled_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t signal_count = std::size(handled_signals);
constexpr std::size_t path_capacity = PATH_MAX;
constexpr int max_frames = 64;
// The original's exit code 0xFFFFFFFF, as a shell sees it.
constexpr int crash_status = 255;

// Everything the handler reads is in place before it can run.
struct Installed {
    char minidump_path[path_capacity];
    char fulldump_path[path_capacity];
    CrashQuestion question;
    struct sigaction previous[signal_count];
    stack_t previous_stack;
};
Installed installed;
bool is_installed = false;
alignas(16) char alternate_stack[256 * 1024];
void* frames[max_frames];
// The thread writing the dumps; 0 until a crash.
std::atomic<pid_t> dumping_thread{0};

// Every program that can write dumps can also be started as the question.
struct QuestionMode {
    QuestionMode() { crash_question::run_if_asked(); }
} question_mode;

int ask_question()
{
    constexpr char program[] = "/proc/self/exe";
    // execve's arguments are not const, but it does not change them.
    char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(crash_question::argument), nullptr};
    // Not fork: it runs the atfork handlers and takes the allocator's locks,
    // which the crash may have left held.
    const pid_t child = ::_Fork();
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve(program, arguments, environ);
        ::_exit(crash_question::answer_no);
    }
    if (child < 0)
        return crash_question::answer_no;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return crash_question::answer_no;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : crash_question::answer_no;
}

bool full_dump_wanted()
{
    if (installed.question == CrashQuestion::ask)
        return ask_question() == crash_question::answer_yes;
    // As a box that answers at once, say what was asked.
    crash_dump::Writer out(STDERR_FILENO);
    out.text(crash_question_caption);
    out.text("\n");
    out.text(crash_question_text);
    out.text("\n");
    return installed.question == CrashQuestion::yes;
}

void write_dump(const char* path, const char* title, const crash_dump::Fault& fault, bool with_memory)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    {
        crash_dump::Writer out(fd);
        crash_dump::write_report(out, title, fault);
        if (with_memory)
            crash_dump::write_memory(out);
    }
    ::fsync(fd);
    ::close(fd);
}

void on_crash(int signal, siginfo_t* info, void* context)
{
    const pid_t self = ::gettid();
    pid_t expected = 0;
    if (!dumping_thread.compare_exchange_strong(expected, self)) {
        // A crash while dumping ends the process at once; another thread's
        // crash waits for the dumping thread to end it.
        if (expected == self)
            ::_exit(crash_status);
        for (;;)
            ::pause();
    }
    const crash_dump::Fault fault{signal, info, context, frames, ::backtrace(frames, max_frames)};
    write_dump(installed.minidump_path, "norv minidump 1", fault, false);
    if (full_dump_wanted())
        write_dump(installed.fulldump_path, "norv fulldump 1", fault, true);
    ::_exit(crash_status);
}

bool copy_path(char (&target)[path_capacity], const std::string& path)
{
    if (path.size() >= path_capacity || path.find('\0') != std::string::npos)
        return false;
    std::memcpy(target, path.c_str(), path.size() + 1);
    return true;
}

// Puts back the first count handlers and the alternate stack.
void restore(std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        ::sigaction(handled_signals[i], &installed.previous[i], nullptr);
    ::sigaltstack(&installed.previous_stack, nullptr);
}

} // namespace

bool install_crash_handler(const std::string& minidump_path, const std::string& fulldump_path,
                           CrashQuestion question)
{
    uninstall_crash_handler();
    if (!copy_path(installed.minidump_path, minidump_path) || !copy_path(installed.fulldump_path, fulldump_path))
        return false;
    installed.question = question;
    // The first backtrace loads the unwinder, which allocates: not in the handler.
    void* frame = nullptr;
    ::backtrace(&frame, 1);

    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    if (::sigaltstack(&stack, &installed.previous_stack) != 0)
        return false;
    struct sigaction action {};
    action.sa_sigaction = on_crash;
    sigemptyset(&action.sa_mask);
    // Reset: a crash inside the handler takes the default action.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (std::size_t i = 0; i < signal_count; ++i) {
        if (::sigaction(handled_signals[i], &action, &installed.previous[i]) != 0) {
            restore(i);
            return false;
        }
    }
    is_installed = true;
    return true;
}

void uninstall_crash_handler()
{
    if (!is_installed)
        return;
    restore(signal_count);
    is_installed = false;
}

} // namespace norv::platform
