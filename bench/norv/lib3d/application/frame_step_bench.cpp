// The frame step of the application with graphics with nothing pending: the
// cursor scene followed, the deferred calls and the realisation pumps'
// checks over caches holding only realised pictures. Needs under 20
// microseconds a frame.

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "norv/lib3d/application.h"
#include "norv/lib3d/hard/recording/listed_hardware.h"
#include "norv/resource/memory_resource.h"
#include "norv/resource/source.h"

namespace {

// The cursor scene, in memory.
class CursorSource : public norv::resource::Source {
public:
    bool list(norv::resource::Lister&, const norv::FilesystemString&) override { return false; }
    std::unique_ptr<norv::resource::Resource> open(const norv::FilesystemString& name) override
    {
        const std::string text = name.get_text() == norv::String("cursor.scene")
                                     ? "<Scene><CameraParallel Name='Camera' Width='800' Height='600' "
                                       "NearPlane='1' FarPlane='100'/><Node Name='Cursor'/></Scene>"
                                     : "<Animation/>";
        return std::make_unique<norv::resource::MemoryResource>(std::vector<char>(text.begin(), text.end()));
    }
};

class BenchApplication : public norv::lib3d::Application, public virtual norv::lib3d::hard::recording::ListedHardware {
public:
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
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    BenchApplication application;
    application.change_cursor(norv::FilesystemString("cursor", true), false);
    for (auto _ : state)
        application.update(1.0 / 60.0);
}
BENCHMARK(BM_FrameStepWithNothingPending)->Unit(benchmark::kMicrosecond);

} // namespace
