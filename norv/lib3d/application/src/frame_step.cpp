// The frame step: the cursor, the deferred calls, and the realisation of
// loaded pictures within a time budget, with the loading phase that lasting
// work turns into.

#include <limits>

#include "norv/core/deferred_calls.h"
#include "norv/lib3d/application.h"
#include "norv/lib3d/application/realisation.h"
#include "norv/resource/active_multithreaded.h"

namespace norv::lib3d {

namespace {

// Seconds a frame's realisation may take, shorter while a loading screen
// must keep moving.
constexpr double budget_seconds = 1.0;
constexpr double loading_budget_seconds = 0.1;
constexpr std::uint32_t loading_pause_ms = 20;

} // namespace

bool Application::update(double seconds)
{
    animate_cursor(seconds);
    move_cursor();
    // A run on a fixed step repeats: what is loaded by now does not depend
    // on the loader thread's speed.
    if (is_fixed_step())
        resource::ActiveMultithreadedLoader::wait_until_idle();
    DeferredCalls::instance().update();
    follow_pending(realise(loading_ ? loading_budget_seconds : budget_seconds));
    return norv::Application::update(seconds);
}

void Application::finish_realising()
{
    // A picture that never realises (its file is broken) must not hold the
    // run: the passes end once one realises nothing new.
    int pending = -1;
    for (;;) {
        resource::ActiveMultithreadedLoader::wait_until_idle();
        const int left = realise(std::numeric_limits<double>::infinity());
        if (left == 0 || left == pending)
            break;
        pending = left;
    }
    follow_pending(0);
}

int Application::realise(double budget)
{
    const std::int64_t start = read_ticks();
    const double tick = seconds_per_tick();
    return realise_pending([&] { return static_cast<double>(read_ticks() - start) * tick; }, budget);
}

void Application::follow_pending(int pending)
{
    if (!loading_ && pending != 0) {
        if (pending_since_ == 0) {
            pending_since_ = read_ticks();
        } else {
            const double waited = static_cast<double>(read_ticks() - pending_since_) * seconds_per_tick();
            loading_ = static_cast<float>(loading_threshold_ms) / 1000.0f < static_cast<float>(waited);
            if (loading_)
                begin_loading();
        }
    }
    if (pending > peak_pending_)
        peak_pending_ = pending;
    if (loading_ && peak_pending_ != 0) {
        loading_progress(static_cast<double>(peak_pending_ - pending) / peak_pending_);
        pause(loading_pause_ms);
    }
    if (peak_pending_ != 0 && pending == 0) {
        pending_since_ = 0;
        if (loading_) {
            loading_ = false;
            end_loading();
        }
        peak_pending_ = 0;
    }
}

} // namespace norv::lib3d
