#include "norv/core/deferred_calls.h"

#include <utility>

#include "norv/core/gluck.h"

namespace norv {

DeferredCalls& DeferredCalls::instance()
{
    // Never deleted: watched objects may still die during static destruction.
    static DeferredCalls* const calls = new DeferredCalls;
    return *calls;
}

void DeferredCalls::queue(Watched& watched, Call call)
{
    if (!call)
        throw Gluck("norv::DeferredCalls::queue", "Empty call");
    auto entry = std::make_unique<Entry>();
    entry->watched.assign(&watched);
    entry->call = std::move(call);
    entries_.push_back(std::move(entry));
}

void DeferredCalls::update()
{
    while (run_first_ready()) {
    }
}

bool DeferredCalls::run_first_ready()
{
    for (std::size_t i = 0; i < entries_.size();) {
        Entry* entry = entries_[i].get();
        auto* watched = static_cast<Watched*>(entry->watched.get());
        if (watched == nullptr) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!watched->is_ready()) {
            ++i;
        } else {
            // A call that throws stays queued.
            entry->call(*watched);
            // The call may have queued more; this entry is found by identity.
            std::erase_if(entries_, [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
            return true;
        }
    }
    return false;
}

} // namespace norv
