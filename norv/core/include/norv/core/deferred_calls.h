#pragma once
// Calls that wait for an object loading in the background (a texture handle):
// the application's frame step pumps the list once per frame, after it has
// realised the resources that finished loading. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "norv/core/singleton.h"
#include "norv/core/trackable.h"

namespace norv {

class DeferredCalls : public Singleton<DeferredCalls> {
public:
    // What a call waits for. The list tracks it without owning it: a call
    // whose object dies before it is ready is dropped unrun.
    class Watched : public Trackable {
    public:
        virtual bool is_ready() const = 0;
    };

    using Call = std::function<void(Watched&)>;

    // Made on first use and kept for the life of the process.
    static DeferredCalls& instance();

    // Appends a call of `call` with `watched` once it is ready. An empty call
    // throws norv::Gluck at once instead of failing every frame later.
    void queue(Watched& watched, Call call);

    // Runs, in queue order, every call whose object is ready and removes it;
    // calls made ready by a call run in the same update. Calls whose object
    // died are dropped; the others stay for a later frame.
    void update();

private:
    // The call is declared last so that it dies first.
    struct Entry {
        TrackingPointer watched;
        Call call;
    };

    DeferredCalls() = default;

    // Runs the first runnable entry; false when there is none.
    bool run_first_ready();

    std::vector<std::unique_ptr<Entry>> entries_;
};

} // namespace norv
