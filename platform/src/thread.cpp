/*
 * Wraps pthread mutexes, condition variables and threads in types that keep their pthread state in
 * a private Rep. Errors passed to check become std::system_error, while ThreadHandle::start
 * reports failure by returning false. An Event is a flag guarded by a mutex, with a condition
 * variable to wake its waiters. A new thread receives a heap-allocated Launch and sends its id
 * back through it before start returns.
 */
#include "platform/thread.h"

#include <cerrno>
#include <ctime>
#include <future>
#include <system_error>

#include <pthread.h>
#include <unistd.h>

namespace norv::platform {

namespace {

// pthread functions return their error code instead of setting errno, so it is passed in directly.
void check(int error, const char* what)
{
    if (error != 0)
        throw std::system_error(error, std::generic_category(), what);
}

timespec deadline_after(std::uint32_t milliseconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += static_cast<std::time_t>(milliseconds / 1000);
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1'000'000;
    // Both parts are below one second, so one carry is enough: 700,000,000 ns plus 1500 ms gives
    // 1,200,000,000 ns, which becomes one more second and 200,000,000 ns.
    if (deadline.tv_nsec >= 1'000'000'000) {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1'000'000'000;
    }
    return deadline;
}

} // namespace

// ---- RecursiveMutex

struct RecursiveMutex::Rep {
    pthread_mutex_t mutex;
};

RecursiveMutex::RecursiveMutex() : rep_(std::make_unique<Rep>())
{
    pthread_mutexattr_t attributes;
    check(pthread_mutexattr_init(&attributes), "pthread_mutexattr_init");
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    const int error = pthread_mutex_init(&rep_->mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    // Checked only after the attributes are destroyed, so that a throw does not leave them behind.
    check(error, "pthread_mutex_init");
}

RecursiveMutex::~RecursiveMutex()
{
    pthread_mutex_destroy(&rep_->mutex);
}

void RecursiveMutex::lock()
{
    // Fails only when the owner's recursion count overflows.
    check(pthread_mutex_lock(&rep_->mutex), "pthread_mutex_lock");
}

void RecursiveMutex::unlock()
{
    pthread_mutex_unlock(&rep_->mutex);
}

bool RecursiveMutex::try_lock()
{
    // The thread that already owns the mutex succeeds again and owes one more unlock.
    return pthread_mutex_trylock(&rep_->mutex) == 0;
}

// ---- Event

struct Event::Rep {
    pthread_mutex_t mutex;
    pthread_cond_t changed;
    bool manual_reset;
    bool set; // guarded by mutex
};

Event::Event(bool manual_reset, bool initially_set) : rep_(std::make_unique<Rep>())
{
    rep_->manual_reset = manual_reset;
    rep_->set = initially_set;
    check(pthread_mutex_init(&rep_->mutex, nullptr), "pthread_mutex_init");
    // Timed waits measure against the monotonic clock so a change of the
    // wall clock neither stretches nor cuts them.
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    const int error = pthread_cond_init(&rep_->changed, &attributes);
    pthread_condattr_destroy(&attributes);
    if (error != 0) {
        // A constructor that throws gets no destructor call, so the mutex is destroyed here.
        pthread_mutex_destroy(&rep_->mutex);
        check(error, "pthread_cond_init");
    }
}

Event::~Event()
{
    pthread_cond_destroy(&rep_->changed);
    pthread_mutex_destroy(&rep_->mutex);
}

void Event::set()
{
    pthread_mutex_lock(&rep_->mutex);
    rep_->set = true;
    // A manual-reset event stays set and frees all waiters; otherwise the first waiter to return
    // clears it, so waking one is enough.
    if (rep_->manual_reset)
        pthread_cond_broadcast(&rep_->changed);
    else
        pthread_cond_signal(&rep_->changed);
    pthread_mutex_unlock(&rep_->mutex);
}

void Event::reset()
{
    pthread_mutex_lock(&rep_->mutex);
    rep_->set = false;
    pthread_mutex_unlock(&rep_->mutex);
}

bool Event::wait(std::uint32_t timeout_ms)
{
    pthread_mutex_lock(&rep_->mutex);
    if (timeout_ms == infinite) {
        while (!rep_->set)
            pthread_cond_wait(&rep_->changed, &rep_->mutex);
    } else {
        // Computed once, before the loop, so spurious wake-ups do not lengthen the wait. With a
        // timeout of 0 this merely tests the flag.
        const timespec deadline = deadline_after(timeout_ms);
        while (!rep_->set) {
            if (pthread_cond_timedwait(&rep_->changed, &rep_->mutex, &deadline) == ETIMEDOUT)
                break;
        }
    }
    // Read again after a timeout, so a set that came just at the deadline still counts. Clearing
    // under the same lock lets one set release only one wait of an automatic event.
    const bool was_set = rep_->set;
    if (!rep_->manual_reset)
        rep_->set = false;
    pthread_mutex_unlock(&rep_->mutex);
    return was_set;
}

// ---- ThreadHandle

namespace {

// Handed to the new thread, which owns and frees it.
struct Launch {
    void (*entry)(void*);
    void* argument;
    std::promise<std::uint32_t> id;
};

void* run_launch(void* raw)
{
    const std::unique_ptr<Launch> launch(static_cast<Launch*>(raw));
    // Comes before the entry function, because start blocks until the id arrives.
    launch->id.set_value(current_thread_id());
    launch->entry(launch->argument);
    return nullptr;
}

} // namespace

struct ThreadHandle::Rep {
    pthread_t thread{};
    // True from a successful start until join or detach, even if the entry function has already
    // returned.
    bool held = false;
    std::uint32_t id = 0;

    void let_go()
    {
        held = false;
        id = 0;
    }
};

ThreadHandle::ThreadHandle() : rep_(std::make_unique<Rep>()) {}

ThreadHandle::~ThreadHandle()
{
    // The thread is not stopped and may outlive this handle, so whatever its argument points to
    // must last long enough.
    detach();
}

bool ThreadHandle::start(void (*entry)(void*), void* argument)
{
    // A handle in use must be joined or detached before it can start another thread.
    if (rep_->held)
        return false;
    auto launch = std::make_unique<Launch>(Launch{entry, argument, {}});
    std::future<std::uint32_t> id = launch->id.get_future();
    if (pthread_create(&rep_->thread, nullptr, run_launch, launch.get()) != 0)
        return false;
    // The new thread may already have freed the object, so ownership is dropped without touching
    // it. Had pthread_create failed, launch would still own and free it.
    launch.release();
    // Only the new thread can learn its system id; callers expect it at once.
    rep_->id = id.get();
    rep_->held = true;
    return true;
}

void ThreadHandle::join()
{
    if (!rep_->held)
        return;
    pthread_join(rep_->thread, nullptr);
    rep_->let_go();
}

void ThreadHandle::detach()
{
    if (!rep_->held)
        return;
    pthread_detach(rep_->thread);
    rep_->let_go();
}

bool ThreadHandle::is_running() const
{
    return rep_->held;
}

std::uint32_t ThreadHandle::id() const
{
    return rep_->id;
}

std::uint32_t current_thread_id()
{
    return static_cast<std::uint32_t>(gettid());
}

} // namespace norv::platform
