// Pushing keyboard events and dispatching them to a few listeners: the cost of
// a frame's input. The listener list does not change, so delivery reuses one
// snapshot and checks no listener's registration. Needs at least a million
// events per second.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "norv/input/event.h"
#include "norv/input/listener.h"
#include "norv/input/manager.h"

namespace {

class Counter : public norv::input::Listener {
public:
    void on_event(norv::input::Event& event) override { count += event.kind; }
    long count = 0;
};

void BM_PushAndDispatchKeyboardEvents(benchmark::State& state)
{
    const norv::input::Manager::Creator creator;
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < 4; ++i)
        listeners.push_back(std::make_unique<Counter>());
    const norv::input::Event down("Keyboard", norv::String("A"), true, 0.0);
    const auto events = state.range(0);

    for (auto _ : state) {
        for (auto i = events; i > 0; --i)
            norv::input::Manager::push_event(down);
        norv::input::Manager::dispatch_events();
    }
    benchmark::DoNotOptimize(listeners.back()->count);
    state.counters["events/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * events), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PushAndDispatchKeyboardEvents)->Arg(10000);

} // namespace
