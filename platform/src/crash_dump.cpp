/*
 * Writes a crash report as plain text to a file descriptor, from inside a signal handler. Writer
 * formats numbers by hand into its own fixed buffer and hands it to write, so no step here needs
 * the heap or stdio, whose locks the crash may have left held. write_report sends the signal, the
 * registers, the backtrace and two /proc files through one Writer. Text still in the buffer
 * reaches the descriptor only on a flush, so anything else writing to that descriptor needs a
 * flush before it.
 */
#include "crash_dump.h"

#include <cerrno>
#include <cstring>
#include <iterator>

#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace norv::platform::crash_dump {

namespace {

const char* signal_name(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    }
    return "unknown";
}

// Only these signals carry the faulting address in si_addr.
bool has_fault_address(int signal)
{
    return signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE;
}

void write_registers(Writer& out, const void* context)
{
    out.text("registers:\n");
    // Without a context the heading stands alone and the report goes on.
    if (context == nullptr)
        return;
    const mcontext_t& machine = static_cast<const ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
    // In the order of the REG_* indices.
    static const char* const names[] = {"r8",  "r9",  "r10", "r11",    "r12", "r13",    "r14",     "r15",
                                        "rdi", "rsi", "rbp", "rbx",    "rdx", "rax",    "rcx",     "rsp",
                                        "rip", "efl", "csgsfs", "err", "trapno", "oldmask", "cr2"};
    // Names are paired with gregs by index alone, so a list of another length must stop the build
    // rather than mislabel registers.
    static_assert(std::size(names) == NGREG);
    for (int i = 0; i < NGREG; ++i) {
        out.text(names[i]);
        out.text(" ");
        out.hex(static_cast<std::uint64_t>(machine.gregs[i]));
        out.text("\n");
    }
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i) {
        out.text("x");
        out.decimal(i);
        out.text(" ");
        out.hex(machine.regs[i]);
        out.text("\n");
    }
    const struct {
        const char* name;
        std::uint64_t value;
    } special[] = {{"sp", machine.sp}, {"pc", machine.pc}, {"pstate", machine.pstate}};
    for (const auto& [name, value] : special) {
        out.text(name);
        out.text(" ");
        out.hex(value);
        out.text("\n");
    }
#else
    (void)machine;
#endif
}

// A failed write leaves the rest out: there is nothing better to do in a
// crashing process.
void write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        // write may take only part of the data; go on from the first byte it left.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace

void Writer::text(const char* text)
{
    bytes(text, std::strlen(text));
}

void Writer::bytes(const char* data, std::size_t size)
{
    // Flushing first keeps the output in order. A block larger than the whole buffer then goes
    // straight out, uncopied; one that exactly fills it is still buffered.
    if (used_ + size > sizeof buffer_) {
        flush();
        if (size > sizeof buffer_) {
            write_all(fd_, data, size);
            return;
        }
    }
    std::memcpy(buffer_ + used_, data, size);
    used_ += size;
}

void Writer::decimal(std::int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters. Digits fill the array from its
    // end, so -45 stores '5', '4', then '-', and no reversal is needed.
    char digits[24];
    char* first = std::end(digits);
    // Counting down in unsigned arithmetic copes with the most negative value.
    std::uint64_t rest = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // The body runs once even for 0, which therefore prints as "0" and not as nothing.
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (value < 0)
        *--first = '-';
    bytes(first, static_cast<std::size_t>(std::end(digits) - first));
}

void Writer::hex(std::uint64_t value)
{
    // Always 16 digits with leading zeros, so 255 gives 0x00000000000000ff. The array has no
    // terminator, hence bytes with a size instead of text.
    char digits[18] = {'0', 'x'};
    for (int i = 17; i >= 2; --i, value >>= 4)
        digits[i] = "0123456789abcdef"[value & 0xf];
    bytes(digits, sizeof digits);
}

// Copies the file through the buffer in small chunks, as /proc files report no useful size
// beforehand. One that cannot be opened adds nothing, and a read error ends the copy with what
// came so far.
void Writer::file(const char* path)
{
    const int source = ::open(path, O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return;
    char chunk[1024];
    for (;;) {
        const ssize_t got = ::read(source, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes(chunk, static_cast<std::size_t>(got));
    }
    ::close(source);
}

void Writer::flush()
{
    write_all(fd_, buffer_, used_);
    used_ = 0;
}

void write_report(Writer& out, const char* title, const Fault& fault)
{
    out.text(title);
    out.text("\nsignal: ");
    out.decimal(fault.signal);
    out.text(" ");
    out.text(signal_name(fault.signal));
    out.text("\ncode: ");
    out.decimal(fault.info != nullptr ? fault.info->si_code : 0);
    // For SIGABRT the address line is left out, as si_addr holds no fault address there.
    if (fault.info != nullptr && has_fault_address(fault.signal)) {
        out.text("\naddress: ");
        out.hex(reinterpret_cast<std::uintptr_t>(fault.info->si_addr));
    }
    out.text("\nprocess: ");
    out.decimal(::getpid());
    out.text("\nthread: ");
    out.decimal(::gettid());
    out.text("\n");
    write_registers(out, fault.context);

    out.text("backtrace:\n");
    // backtrace_symbols_fd writes to the descriptor itself, past the buffer; unflushed text would
    // land after the frames. It is used over backtrace_symbols because that one allocates its
    // result.
    out.flush();
    backtrace_symbols_fd(fault.frames, fault.frame_count, out.fd());
    out.text("maps:\n");
    out.file("/proc/self/maps");
    out.text("status:\n");
    out.file("/proc/self/status");
    out.flush();
}

} // namespace norv::platform::crash_dump
