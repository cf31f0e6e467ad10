#pragma once
// Calls run on a later update: every screen switch and every screen
// backend's OnInitialized go through here.
//
// A tick runs the due calls last-posted first; a call posted (with no delay)
// by a call that runs in a tick runs in that same tick, right after the call
// that posted it; calls kept for a later tick are stored in reverse order, so
// their relative order flips at every tick. Callers rely on all three.

#include <functional>
#include <vector>

#include "game/service.h"

namespace game {

class DelayedCallService : public Service {
public:
    using Call = std::function<void()>;

    // Runs at the next tick.
    virtual void Post(Call call);
    virtual void PostDelayed(double seconds, Call call);

    // An empty call throws std::bad_function_call when it runs.
    void Tick(double seconds);

private:
    struct Entry {
        double delay;
        Call call;
    };

    std::vector<Entry> entries_;
};

} // namespace game
