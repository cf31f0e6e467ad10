#include "norv/resource/active_multithreaded.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>

#include "norv/core/clock.h"
#include "norv/core/gluck.h"
#include "stream_position.h"

namespace norv::resource {

namespace {

constexpr std::uint32_t idle_poll_milliseconds = 100;

// Guards the loader's existence, so that a request being made or destroyed
// never reaches a loader that is being destroyed.
constinit std::mutex loader_mutex;
constinit std::unique_ptr<ActiveMultithreadedLoader> loader;

// The loader may run while no log exists.
void log_failed_load(const FilesystemString& name, const String& where, const String& what)
{
    try {
        logs::log() << logs::error << "Could not load " << name.get_text() << ": " << where << ": " << what << "\n";
    } catch (const Gluck&) {
    }
}

} // namespace

// ---- Request

ActiveMultithreadedLoader::Request::Request(const FilesystemString& name, int max_size)
    : name_(name), max_size_(max_size)
{
    const std::lock_guard guard(loader_mutex);
    if (loader)
        loader->enqueue(this);
    else
        finish({}, false);
}

ActiveMultithreadedLoader::Request::~Request()
{
    const std::lock_guard guard(loader_mutex);
    if (!is_done() && loader)
        loader->cancel(this);
}

int ActiveMultithreadedLoader::Request::read(char* buffer, int count)
{
    return is_done() ? read_bytes(buffer_.data(), size_, position_, buffer, count) : 0;
}

int ActiveMultithreadedLoader::Request::skip(int count)
{
    const int moved = is_done() ? clamped_move(position_, count, size_) : 0;
    position_ += moved;
    return moved;
}

bool ActiveMultithreadedLoader::Request::is_valid()
{
    return is_done() && ok_;
}

int ActiveMultithreadedLoader::Request::get_size()
{
    return is_done() ? size_ : 0;
}

int ActiveMultithreadedLoader::Request::get_position()
{
    return position_;
}

void ActiveMultithreadedLoader::Request::set_position(int position)
{
    position_ = clamp_position(position, get_size());
}

const char* ActiveMultithreadedLoader::Request::get_data() const
{
    return is_done() ? buffer_.data() : nullptr;
}

void ActiveMultithreadedLoader::Request::finish(std::vector<char> bytes, bool ok)
{
    buffer_ = std::move(bytes);
    size_ = static_cast<int>(buffer_.size());
    ok_ = ok;
    // Last: the window thread reads the fields once it sees done, and may
    // destroy the request at once.
    done_.store(true, std::memory_order_release);
}

// ---- Loader

ActiveMultithreadedLoader::ActiveMultithreadedLoader()
{
    if (!start())
        throw Gluck("norv::resource::ActiveMultithreadedLoader::ActiveMultithreadedLoader",
                    "the loader thread cannot be started");
}

ActiveMultithreadedLoader::~ActiveMultithreadedLoader()
{
    request_stop();
    wake_.set();
    join();
    const LockGuard guard(queue_lock_);
    for (Request* request : queue_)
        request->finish({}, false);
    queue_.clear();
}

void ActiveMultithreadedLoader::run()
{
    while (!should_stop()) {
        {
            const LockGuard guard(queue_lock_);
            if (!queue_.empty()) {
                current_.store(queue_.front(), std::memory_order_release);
                queue_.pop_front();
            }
        }
        // Read again under this lock: a cancel may have cleared it since.
        const LockGuard guard(current_lock_);
        if (Request* request = current_.load(std::memory_order_acquire)) {
            load(*request);
            if (after_finish_for_tests != nullptr)
                after_finish_for_tests();
            current_.store(nullptr, std::memory_order_release);
        } else {
            wake_.wait(idle_poll_milliseconds);
        }
    }
}

void ActiveMultithreadedLoader::wait_until_idle()
{
    for (;;) {
        {
            const std::lock_guard guard(loader_mutex);
            if (!loader || loader->is_idle())
                return;
        }
        sleep(1);
    }
}

bool ActiveMultithreadedLoader::is_idle()
{
    // The thread takes a request off the queue and makes it current under
    // this lock, and clears current only once the request is done.
    const LockGuard guard(queue_lock_);
    return queue_.empty() && current_.load(std::memory_order_acquire) == nullptr;
}

void ActiveMultithreadedLoader::enqueue(Request* request)
{
    {
        const LockGuard guard(queue_lock_);
        queue_.push_back(request);
    }
    wake_.set();
}

void ActiveMultithreadedLoader::cancel(Request* request)
{
    const LockGuard guard(queue_lock_);
    // current_ still holds a finished request for a moment after it is done,
    // and a new request may be made at that address once the finished one is
    // destroyed: the queue is searched whatever current_ says.
    queue_.remove(request);
    if (current_.load(std::memory_order_acquire) == request) {
        // Waits while the thread loads it.
        const LockGuard current_guard(current_lock_);
        current_.store(nullptr, std::memory_order_release);
    }
}

void ActiveMultithreadedLoader::load(Request& request)
{
    // Nothing may leave the thread: a failure makes the request not valid.
    std::vector<char> bytes;
    bool ok = false;
    try {
        if (const auto stream = resource::open(request.name_, request.max_size_)) {
            const int size = std::max(stream->get_size(), 0);
            bytes.resize(static_cast<std::size_t>(size));
            ok = stream->read(bytes.data(), size) == size;
        }
    } catch (const Gluck& failure) {
        log_failed_load(request.name_, failure.get_where(), failure.get_what());
    } catch (const std::exception& failure) {
        log_failed_load(request.name_, "norv::resource::ActiveMultithreadedLoader::load", failure.what());
    }
    request.finish(ok ? std::move(bytes) : std::vector<char>(), ok);
}

// ---- Creator

ActiveMultithreaded::Creator::Creator() : logs::Creator(String()), resource::Creator()
{
    const std::lock_guard guard(loader_mutex);
    if (loader)
        throw Gluck("norv::resource::ActiveMultithreaded::Creator::Creator",
                    "ActiveMultithreadedLoader::loader already exist");
    loader.reset(new ActiveMultithreadedLoader);
}

ActiveMultithreaded::Creator::~Creator()
{
    const std::lock_guard guard(loader_mutex);
    loader.reset();
}

} // namespace norv::resource
