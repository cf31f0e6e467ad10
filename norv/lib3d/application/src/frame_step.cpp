// The frame step: the cursor, the deferred calls, and the realisation of
// loaded pictures within a time budget, with the loading phase that lasting
// work turns into.

#include "norv/core/deferred_calls.h"
#include "norv/lib3d/application.h"
#include "norv/lib3d/material/atlas.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/lib3d/material/texture_reflection_rep.h"
#include "norv/lib3d/material/texture_simple_rep.h"
#include "norv/lib3d/material/texture_span.h"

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
    DeferredCalls::instance().update();
    follow_pending(realise(loading_ ? loading_budget_seconds : budget_seconds));
    return norv::Application::update(seconds);
}

// Every pump shares one start and budget; each still realises its first
// pending entry, so no kind of resource starves behind another.
int Application::realise(double budget)
{
    const std::int64_t start = read_ticks();
    const double tick = seconds_per_tick();
    const auto elapsed = [&] { return static_cast<double>(read_ticks() - start) * tick; };
    int pending = material::pump<material::SimpleRepCache>(elapsed, budget);
    pending += material::pump<material::AtlasRepCache>(elapsed, budget);
    pending += material::pump<material::ReflectionRepCache>(elapsed, budget);
    pending += material::pump<material::FrameListCache>(elapsed, budget);
    pending += material::pump<material::FrameRepCache>(elapsed, budget);
    return pending;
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
