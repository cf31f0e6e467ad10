// The frame step of the application with graphics. With nothing pending
// (the cursor scene followed, the deferred calls and the realisation pumps'
// checks) it needs under 20 microseconds a frame. While a loading phase
// realises 200 pictures, each frame keeps to its 0.1 s budget plus the 20 ms
// pause: the longest frame is reported.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "norv/lib3d/application.h"
#include "norv/lib3d/hard/recording/listed_hardware.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/pictureformat/picture_files.h"
#include "norv/resource/memory_resource.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/source.h"

namespace {

// The cursor scene, in memory.
class CursorSource : public norv::resource::Source {
public:
    bool list(norv::resource::Lister&, const norv::FilesystemString&) override { return false; }
    std::unique_ptr<norv::resource::Resource> open(const norv::FilesystemString& name) override
    {
        // Any name other than cursor.scene gets an empty animation, so open returns a resource for
        // every name and never null.
        const std::string text = name.get_text() == norv::String("cursor.scene")
                                     ? "<Scene><CameraParallel Name='Camera' Width='800' Height='600' "
                                       "NearPlane='1' FarPlane='100'/><Node Name='Cursor'/></Scene>"
                                     : "<Animation/>";
        return std::make_unique<norv::resource::MemoryResource>(std::vector<char>(text.begin(), text.end()));
    }
};

class BenchApplication : public norv::lib3d::Application, public virtual norv::lib3d::hard::recording::ListedHardware {
public:
    // The log, source, window and hardware are virtual bases, which the most derived class must
    // initialise itself. They are all constructed before the Application base, whatever the order
    // written here.
    BenchApplication()
        : norv::logs::Creator(norv::String()),
          norv::resource::Creator([] { return std::make_unique<CursorSource>(); }),
          norv::WindowCreator(512, 384, true),
          ListedHardware("bench", {{"No (Window mode)", "0", "0", "None"}}),
          Application("Bench", "")
    {
    }
};

void BM_FrameStepWithNothingPending(benchmark::State& state)
{
    // The last argument 0 keeps a driver already set in the environment. The variable has to be
    // set before the application exists, since SDL looks at it when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    BenchApplication application;
    // The cursor is changed ahead of the loop, so this call is not timed and every iteration
    // repeats only the update.
    application.change_cursor(norv::FilesystemString("cursor", true), false);
    for (auto _ : state)
        application.update(1.0 / 60.0);
}
BENCHMARK(BM_FrameStepWithNothingPending)->Unit(benchmark::kMicrosecond);

// Sizes both the files served and the handles made, so each handle p0 to p199 has a picture behind
// it.
constexpr int picture_count = 200;

// Every picture of 256 x 256; the loading phase starts with the second
// frame that finds work.
class LoadingApplication : public norv::lib3d::Application,
                           public virtual norv::lib3d::hard::recording::ListedHardware {
public:
    LoadingApplication()
        : norv::logs::Creator(norv::String()),
          norv::resource::Creator([] {
              norv::testing_support::RecordingSource::Contents files;
              // The largest product is 255 * 255 = 65025, or 0xFE01, which stays within the low 16
              // bits and leaves the top byte at 0xFF for every pixel.
              const std::string picture =
                  norv::testing_support::bmp_picture(256, 256, [](int x, int y) { return 0xFF000000u | (x * y); });
              for (int i = 0; i < picture_count; ++i)
                  files["p" + std::to_string(i) + ".bmp"] = picture;
              return std::make_unique<norv::testing_support::RecordingSource>(files);
          }),
          norv::WindowCreator(512, 384, true),
          ListedHardware("bench", {{"No (Window mode)", "0", "0", "None"}}),
          Application("Bench", "")
    {
        // Set in the body because an inherited member cannot stand in the initialiser list; it
        // takes effect before the first update.
        loading_threshold_ms = 0;
    }
};

void BM_LoadingPhaseFrames(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Both totals run across all iterations: longest is the worst frame of the whole run, while
    // frames is divided by the iterations at the end.
    double longest = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new application for each iteration, built with the timer stopped, so each loading
        // phase starts with its own hardware and handles.
        LoadingApplication application;
        std::vector<std::unique_ptr<norv::lib3d::material::TextureHandle>> handles;
        for (int i = 0; i < picture_count; ++i) {
            handles.push_back(std::make_unique<norv::lib3d::material::TextureHandle>(
                norv::FilesystemString(("p" + std::to_string(i)).c_str(), true), false));
            norv::lib3d::TextureSlot slot;
            // The slot is thrown away: the call is made for the texture request, which the updates
            // below then work off.
            handles.back()->get_hardware_texture(application.get_hardware(), slot);
        }
        state.ResumeTiming();
        // The pending count is checked after the update, so at least one frame runs and is
        // measured even when nothing is left to do.
        do {
            const auto start = std::chrono::steady_clock::now();
            application.update(1.0 / 60.0);
            // Each update is measured by its own clock, because the benchmark's timer gives only
            // the total and would hide a single long frame.
            longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        } while (application.get_peak_pending() != 0);
        state.PauseTiming();
        // The handles go while the application and its hardware still live, and outside the timed
        // part. The timer must run again before the next iteration, which begins by pausing it.
        handles.clear();
        state.ResumeTiming();
    }
    state.counters["longest_frame_s"] = longest;
    // An average per loading phase: 30 frames over 3 iterations report 10.
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadingPhaseFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
