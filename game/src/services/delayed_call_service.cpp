#include "game/delayed_call_service.h"

#include <iterator>
#include <utility>

namespace game {

void DelayedCallService::Post(Call call)
{
    PostDelayed(0, std::move(call));
}

void DelayedCallService::PostDelayed(double seconds, Call call)
{
    entries_.push_back({seconds, std::move(call)});
}

void DelayedCallService::Tick(double seconds)
{
    for (Entry& entry : entries_)
        entry.delay -= seconds;
    std::vector<Entry> kept;
    try {
        while (!entries_.empty()) {
            Entry entry = std::move(entries_.back());
            entries_.pop_back();
            if (entry.delay <= 0)
                entry.call();
            else
                kept.push_back(std::move(entry));
        }
    } catch (...) {
        // A call that throws ends the tick; the calls not yet due stay, in
        // the order they had.
        entries_.insert(entries_.end(), std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
        throw;
    }
    entries_ = std::move(kept);
}

} // namespace game
