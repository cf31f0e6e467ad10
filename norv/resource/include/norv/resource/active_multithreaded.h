#pragma once
// The background loader: one worker thread that reads whole resources into
// memory while the window thread goes on. A request queues itself when made;
// the thread serves requests one at a time in creation order; the window
// thread polls is_done and then reads the request as a stream. Destroying a
// request that is not done cancels it: a queued one is dropped, the one being
// loaded is waited for. Requests may outlive the loader: the loader finishes
// those still queued as not valid when it stops.
//
// Locks are always taken queue lock first, then current lock; the worker
// never holds both.

#include <atomic>
#include <list>
#include <vector>

#include "norv/core/filesystem_string.h"
#include "norv/core/lock.h"
#include "norv/core/log.h"
#include "norv/core/thread.h"
#include "norv/resource/resource.h"
#include "norv/resource/resource_manager.h"
#include "platform/thread.h"

namespace norv::resource {

struct ActiveMultithreaded {
    // Owns the one loader of the process. When it is the most-derived class
    // it builds its log creator (empty name) and resource creator (default
    // factory).
    class Creator : public virtual logs::Creator, public virtual resource::Creator {
    public:
        // Throws norv::Gluck when a loader exists already.
        Creator();
        ~Creator();
        Creator(const Creator&) = delete;
        Creator& operator=(const Creator&) = delete;
    };
};

class ActiveMultithreadedLoader : public Thread {
public:
    class Request : public Resource {
    public:
        // Queues the request; with no loader it is done at once, not valid.
        // A resource of more than max_size bytes is not read: the request is
        // done, not valid.
        explicit Request(const FilesystemString& name, int max_size = max_resource_bytes);
        ~Request() override;
        Request(const Request&) = delete;
        Request& operator=(const Request&) = delete;

        // Before the request is done it reads as an empty, not valid stream.
        int read(char* buffer, int count) override;
        int skip(int count) override;
        bool is_valid() override;
        int get_size() override;
        int get_position() override;
        void set_position(int position) override;

        // The loaded bytes; meaningful once done.
        virtual const char* get_data() const;
        virtual bool is_done() const { return done_.load(std::memory_order_acquire); }

    private:
        friend class ActiveMultithreadedLoader;

        // Worker side: fill the fields, then publish them with done.
        void finish(std::vector<char> bytes, bool ok);

        int position_ = 0;
        int size_ = 0;
        const FilesystemString name_;
        const int max_size_;
        bool ok_ = false;
        std::vector<char> buffer_;
        std::atomic<bool> done_{false};
    };

    // Stops and joins the thread after the load under way, then finishes the
    // requests still queued as not valid.
    ~ActiveMultithreadedLoader() override;

    // Returns once every request made so far is done (at once without a
    // loader). Window thread; a repeatable run calls it before each frame,
    // so no frame depends on the thread's speed.
    static void wait_until_idle();

    // Tests only: when set before the loader starts, the thread calls it
    // after each request is done and before it lets go of the request.
    static inline void (*after_finish_for_tests)() = nullptr;

private:
    friend class ActiveMultithreaded::Creator;

    // Starts the thread.
    ActiveMultithreadedLoader();

    void run() override;
    void enqueue(Request* request);
    void cancel(Request* request);
    void load(Request& request);
    bool is_idle();

    std::list<Request*> queue_;
    CriticalSection queue_lock_;
    CriticalSection current_lock_;
    std::atomic<Request*> current_{nullptr};
    // Ends an idle poll early when a request comes in or the loader stops:
    // a screen's pictures are then read at once, not up to a poll later.
    platform::Event wake_{false, false};
};

} // namespace norv::resource
