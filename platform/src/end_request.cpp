/*
 * Turns termination signals into SDL quit events. The signal handler only writes a byte to a pipe,
 * and a watcher thread blocked on the other end pushes one SDL_QUIT for each byte it reads, so no
 * SDL call runs inside the handler. Closing the write end is what ends the thread.
 */
#include "platform/end_request.h"

#include <atomic>
#include <cerrno>
#include <iterator>
#include <system_error>
#include <thread>

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace norv::platform {

namespace {

constexpr int requests[] = {SIGTERM, SIGINT, SIGHUP};

struct sigaction previous[std::size(requests)];
// The pipe's end the handler writes to; -1 while nothing is watched, so a
// handler still running as watching stops writes nowhere.
std::atomic<int> write_end{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads it");
int read_end = -1;
std::thread watcher;

// The interrupted code may be about to read errno, so the value from before the write is put back.
void on_request(int)
{
    const int saved = errno;
    const char byte = 1;
    // The write end never blocks: a full pipe already holds requests.
    [[maybe_unused]] const ssize_t written = ::write(write_end.load(), &byte, 1);
    errno = saved;
}

// Until the write end closes.
void push_requests(int from)
{
    char byte = 0;
    for (;;) {
        const ssize_t got = ::read(from, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the write end is closed and the pipe drained.
        if (got != 1)
            return;
        SDL_Event event{};
        event.quit.type = SDL_QUIT;
        event.quit.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
}

void close_pipe(int ends[2])
{
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace

bool watch_end_requests()
{
    // A joinable watcher doubles as the watching flag. Installing twice would save on_request
    // itself as the previous handler.
    if (watcher.joinable())
        return true;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    if (::fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) {
        close_pipe(ends);
        return false;
    }
    try {
        watcher = std::thread(push_requests, ends[0]);
    } catch (const std::system_error&) {
        close_pipe(ends);
        return false;
    }
    read_end = ends[0];
    // Stored before the handlers are installed, so the first signal already finds the pipe.
    write_end.store(ends[1]);
    struct sigaction action {};
    action.sa_handler = on_request;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < std::size(requests); ++index)
        ::sigaction(requests[index], &action, &previous[index]);
    return true;
}

void stop_watching_end_requests()
{
    if (!watcher.joinable())
        return;
    // The old handlers return first, then the write end closes, which lets the watcher's read
    // finish. The read end stays open until the join, as the thread still uses it.
    for (std::size_t index = 0; index < std::size(requests); ++index)
        ::sigaction(requests[index], &previous[index], nullptr);
    ::close(write_end.exchange(-1));
    watcher.join();
    ::close(read_end);
    read_end = -1;
}

} // namespace norv::platform
