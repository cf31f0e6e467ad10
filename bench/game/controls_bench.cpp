// The pointer over a screen of 100 controls: one move through the input
// manager (unprojection, hit test, enter and leave, moves to the pressed
// control), and the hit test alone against a bare loop making the same
// tests over plain rectangles. And a screen of 200 nodes and 50 buttons with
// three state animations each, built and made current.

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "game/controls/control_collection.h"
#include "game/controls/slider.h"
#include "game/input/hit_testing_control_collection.h"
#include "game/input/pointing_device_input_manager.h"
#include "norv/input/event.h"
#include "norv/input/hard/hardware.h"
#include "norv/input/manager.h"

namespace {

// 100 sliders of 0.15 x 0.15 in a 10 x 10 grid over the window, the
// pointer's units without a camera.
void fill(game::controls::ControlCollection& collection)
{
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            auto slider = std::make_unique<game::controls::Slider>();
            slider->SetHitTestRect(-1.0f + 0.2f * static_cast<float>(column), -1.0f + 0.2f * static_cast<float>(row),
                                   0.15f, 0.15f);
            collection.AddControl(std::move(slider));
        }
    }
}

class BenchMouse : public norv::input::hard::Hardware {
public:
    BenchMouse() { norv::input::hard::HardwareManager::add_hardware(this); }
    ~BenchMouse() override { norv::input::hard::HardwareManager::remove_hardware(this); }
    norv::String get_name() const override { return "Mouse"; }
    norv::Atom get_type_atom() const override { return norv::input::hard::mouse_kind; }
    double get_value(const norv::String& control) const override { return control == "Axis_X" ? x : -y; }
    int get_control_kind(const norv::String&) const override { return 2; }

    double x = 0.0;
    double y = 0.0;
};

void BM_PointerMoveOver100Controls(benchmark::State& state)
{
    norv::input::Manager::Creator input;
    BenchMouse mouse;
    game::controls::ControlCollection collection;
    fill(collection);
    game::input::PointingDeviceInputManagerImpl pointer;
    pointer.AttachCollection(&collection);
    pointer.Enable();
    // Pressed on a control, then dragged across the grid: every move enters
    // or leaves and moves the pressed one.
    mouse.x = -0.93;
    mouse.y = -0.93;
    norv::input::Manager::push_event(norv::input::Event("Mouse", "Axis_X", true, 0.0));
    norv::input::Manager::push_event(norv::input::Event("Mouse", "Left Button", true, 1.0));
    norv::input::Manager::dispatch_events();
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 97;
        mouse.x = -0.99 + 0.0203 * step;
        mouse.y = -0.93 + 0.0101 * (step % 7);
        norv::input::Manager::push_event(norv::input::Event("Mouse", "Axis_X", true, mouse.x));
        norv::input::Manager::dispatch_events();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointerMoveOver100Controls);

void BM_HitTest100Controls(benchmark::State& state)
{
    game::controls::ControlCollection collection;
    fill(collection);
    game::input::HitTestingControlCollection tester;
    tester.Attach(&collection);
    std::vector<game::controls::Control*> hits;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 97;
        tester.HitTest(-0.99 + 0.0203 * step, -0.93, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest100Controls);

// The same tests over plain rectangles: the highest layer among the enabled
// and visible ones, then containment with inclusive edges.
void BM_BareLoopOver100Rectangles(benchmark::State& state)
{
    struct Rect {
        double left, top, right, bottom;
        bool enabled, visible;
        int layer;
    };
    std::vector<Rect> rects;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            const double left = -1.0 + 0.2 * column;
            const double bottom = -1.0 + 0.2 * row;
            rects.push_back({left, bottom + 0.15, left + 0.15, bottom, true, true, 0});
        }
    }
    std::vector<const Rect*> hits;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 97;
        const double x = -0.99 + 0.0203 * step;
        const double y = -0.93;
        benchmark::DoNotOptimize(rects.data());
        hits.clear();
        int top = INT_MIN;
        for (const Rect& rect : rects) {
            if (rect.enabled && rect.visible && rect.layer > top)
                top = rect.layer;
        }
        for (const Rect& rect : rects) {
            if (rect.enabled && rect.visible && rect.layer == top && rect.left <= x && x <= rect.right &&
                rect.bottom <= y && y <= rect.top)
                hits.push_back(&rect);
        }
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareLoopOver100Rectangles);

std::string state_animation(const char* name)
{
    return std::string("<State Name='") + name +
           "'><Animation><MathVector3f><PrimitiveAnimation Target='#AnyNode#' Param='Scale'>"
           "<EnvelopeTCB PreBehave='CONSTANT' PostBehave='CONSTANT'><Keys><Key Time='0' Value='1 1 1'/>"
           "<Key Time='0.2' Value='1.1 1.1 1'/></Keys></EnvelopeTCB></PrimitiveAnimation></MathVector3f>"
           "</Animation></State>";
}

// 200 nodes: 50 buttons of a frame and three more nodes each.
norv::testing_support::RecordingSource::Contents files()
{
    std::string scene = "<Scene>";
    std::string controls;
    for (int button = 0; button < 50; ++button) {
        const std::string name = "button" + std::to_string(button);
        scene += "<Node Name='" + name + "' Position='" + std::to_string(button * 10) +
                 " 0 5'><Node Name='face'/><Node Name='label'/><Node Name='shadow'/></Node>";
        controls += "<Button Name='" + name + "' Node='" + name + "'><HitTest><Rectangle Value='" +
                    std::to_string(button * 10) + " 0 8 8'/></HitTest><States>" + state_animation("normal") +
                    state_animation("up") + state_animation("disable") + "</States></Button>";
    }
    return game::bench::two_screen_game(scene + "</Scene>", controls);
}

// Built and made current by the exit's update; "#Pop" then deletes it.
void BM_ScreenOf50ButtonsBuiltAndMadeCurrent(benchmark::State& state)
{
    game::bench::Engine(files()).keeping_switch(state, false);
}
BENCHMARK(BM_ScreenOf50ButtonsBuiltAndMadeCurrent)->Unit(benchmark::kMillisecond);

} // namespace
