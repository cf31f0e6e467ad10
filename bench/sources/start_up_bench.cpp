// The game's start-up, headless on the build's data.pak: the application
// built, Initialize (players, music, the game definition with its start
// screen, the cursor, the loading scene) and the first frame drawn, against
// the same services built without Initialize and one frame of the cursor
// over a cleared window. The first may take at most twice the second.

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "norv/core/path_macros.h"
#include "norv/core/temp_folder.h"
#include "quobble/app/game_environment_provider.h"
#include "quobble/app/quobble_application.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/app/sound_manager.h"

namespace {

class Game : public QuobbleApplication {
public:
    Game()
        : norv::logs::Creator(norv::String("bench")),
          norv::resource::Creator(ResourceConfiguration),
          norv::WindowCreator(512, 512, false),
          norv::input::hard::windows::Creator(true, true),
          QuobbleApplication(norv::String("QuobbleBench"), norv::String("-nofullscreen"))
    {
    }

    // Every picture asked for realised, then one frame drawn.
    void DrawFrame()
    {
        finish_realising();
        render();
    }
};

// The build's content, and a profile folder of the run's own.
struct Surroundings {
    Surroundings()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        norv::PathMacros::set_app_folder(norv::String(QUOBBLE_PROGRAM_DIR));
    }
    norv::testing_support::TempFolder data;
};

// Times what the call does with a fresh game; the game's end is not timed.
template <class Call>
void TimeGames(benchmark::State& state, Call call)
{
    const Surroundings surroundings;
    for (auto _ : state) {
        auto game = std::make_unique<Game>();
        call(*game);
        state.PauseTiming();
        game.reset();
        SoundManager::Reset();
        state.ResumeTiming();
    }
}

void BM_GameStart(benchmark::State& state)
{
    TimeGames(state, [](Game& game) {
        game.Initialize(PickGameDefinition());
        game.DrawFrame();
    });
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CursorOverAClearedWindow(benchmark::State& state)
{
    TimeGames(state, [](Game& game) {
        game.change_cursor(norv::FilesystemString("data/cursor/pointer", true), false);
        game.DrawFrame();
    });
}
BENCHMARK(BM_CursorOverAClearedWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
