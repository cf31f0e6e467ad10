// The main loop's own cost per frame: an application whose step and render do
// nothing runs a batch of frames headless, and the loop's time is divided by
// the frames. Needs at most 20 microseconds a frame.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "norv/application/application.h"

namespace {

class EmptyApplication : public norv::Application {
public:
    EmptyApplication() : norv::logs::Creator(norv::String()), norv::WindowCreator(512, 384, true), Application("Bench", "")
    {
    }

    // Runs the loop until frames have run; the last step closes the window.
    void run_frames(long count)
    {
        frames_left_ = count;
        run();
    }

    bool update(double) override { return --frames_left_ > 0; }
    bool render() override { return false; }
    // The window of a headless run never becomes active.
    bool pause_when_inactive() override { return false; }

private:
    long frames_left_ = 0;
};

void BM_EmptyFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const long frames = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        {
            EmptyApplication application;
            state.ResumeTiming();
            application.run_frames(frames);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations() * frames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
