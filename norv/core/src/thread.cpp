/*
 * Runs an object's run() on a platform thread: start passes this as a void pointer to entry, which
 * casts it back.
 */
#include "norv/core/thread.h"

namespace norv {

Thread::~Thread()
{
    if (handle_.is_running()) {
        request_stop();
        handle_.join();
    }
}

bool Thread::start()
{
    return handle_.start(&Thread::entry, this);
}

void Thread::join()
{
    handle_.join();
}

void Thread::entry(void* object)
{
    static_cast<Thread*>(object)->run();
}

} // namespace norv
