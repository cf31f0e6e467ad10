// The game's frame as a player's machine pays for it: the build's data.pak,
// headless over the OpenGL runtime (Mesa's software rasteriser with its
// threads as Mesa sets them) in the full-screen window of a 1280 x 1024
// desktop. Each frame is a frame of the main loop (the window's messages,
// the step, the drawing and its present); the counter cpu_ms_per_frame is
// the whole process's CPU time a frame, every thread's, beside the real
// time. The floor is a frame that only clears the window and draws the
// pointer.

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "game/root.h"
#include "game/screen_manager.h"
#include "norv/core/clock.h"
#include "norv/core/path_macros.h"
#include "norv/core/temp_folder.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "quobble/app/game_environment_provider.h"
#include "quobble/app/quobble_application.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/app/sound_manager.h"
#include "quobble/play/chain_choice.h"
#include "quobble/play/level.h"
#include "quobble/play/shape.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"

namespace {

constexpr double step = 1.0 / 64.0;
constexpr int measured_frames = 128;

class Game : public QuobbleApplication {
public:
    Game()
        : norv::logs::Creator(norv::String("bench")),
          norv::resource::Creator(ResourceConfiguration),
          norv::WindowCreator(512, 512, false),
          norv::input::hard::windows::Creator(true, true),
          QuobbleApplication(norv::String("QuobbleBench"), norv::String(), true)
    {
        // Presents do not wait for a display nobody watches.
        set_fixed_step(step);
    }

    // One turn of the main loop.
    void Frame()
    {
        while (norv::platform::peek_message()) {
            norv::platform::Message message;
            norv::platform::get_message(message);
            norv::platform::translate_message(message);
            norv::platform::dispatch_message(message);
        }
        norv::advance_fake_clock(step);
        update(step);
        render();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    void Exit(const char* name) { GetRoot()->GetScreenManager().Exit(name); }
};

// The build's content, a fresh profile folder (a new player plays full
// screen) and the desktop of the measurement.
struct Surroundings {
    Surroundings()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        norv::PathMacros::set_app_folder(norv::String(QUOBBLE_PROGRAM_DIR));
        norv::platform::override_desktop_size(1280, 1024);
        norv::use_fake_clock();
    }
    norv::testing_support::TempFolder data;
};

double cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Builds the game, brings it where set_up leaves it (false: it could not),
// and times frames (each made by frame) with the CPU they cost.
template <class SetUp, class Frame>
void BM_GameFrame(benchmark::State& state, SetUp set_up, Frame frame)
{
    const Surroundings surroundings;
    {
        Game game;
        if (set_up(game)) {
            const double before = cpu_seconds();
            for (auto _ : state)
                frame(game);
            state.counters["cpu_ms_per_frame"] =
                (cpu_seconds() - before) * 1000 / static_cast<double>(state.iterations());
        } else {
            state.SkipWithError("The scene was not reached");
        }
    }
    SoundManager::Reset();
}

// The splash left at once, the loading screen's own way to the main menu,
// and two seconds for the menu's entrance.
bool ToMainMenu(Game& game)
{
    game.Initialize(PickGameDefinition());
    game.Frames(2);
    game.Exit("Exit");
    game.Frames(128);
    return true;
}

bool ToLevelMap(Game& game)
{
    ToMainMenu(game);
    game.Exit("Game");
    game.Frames(128);
    return true;
}

// Standard level 16 (a day meadow without a hint of its own, 40 creatures at
// most) until 35 creatures are in play, linked. The player has seen the bomb
// and mana hints, so no hint stops the level.
bool ToBusyLevel(Game& game)
{
    ToLevelMap(game);
    Player& player = PlayerManager::Instance().GetCurrentPlayer();
    player.SetBombHints(1);
    player.SetManaDangerHints(1);
    CurrentLevelProfile = &player.GetLevels().GetLevelProfile(16);
    game.Exit("Game");
    for (int i = 0; i < 64 * 20; ++i) {
        game.Frame();
        const Level* level = Level::Current();
        if (level != nullptr && level->GetShapes().size() >= 35) {
            game.Frames(64);
            return true;
        }
    }
    return false;
}

void PlainFrame(Game& game)
{
    game.Frame();
}

// Every 32nd frame the longest chain is collected, so a monster is always on
// its way to the bar with its trail.
void BusyFrame(Game& game)
{
    static int frame = 0;
    if (frame++ % 32 == 0) {
        Level* level = Level::Current();
        const ChainChoice chosen = level != nullptr ? ChooseChain(*level) : ChainChoice{};
        if (chosen.shape != nullptr)
            level->Tap(chosen.shape->GetPixelPosition().x, chosen.shape->GetPixelPosition().y);
    }
    game.Frame();
}

bool ClearedWindow(Game& game)
{
    // No screen: the window cleared and the pointer over it.
    game.change_cursor(norv::FilesystemString("data/cursor/pointer", true), false);
    game.Frames(4);
    return true;
}

#define GAME_FRAME(scene, set_up, frame)                                                                             \
    BENCHMARK_CAPTURE(BM_GameFrame, scene, set_up, frame)                                                            \
        ->Iterations(measured_frames)                                                                                \
        ->Unit(benchmark::kMillisecond)                                                                              \
        ->UseRealTime()
GAME_FRAME(MainMenu, ToMainMenu, PlainFrame);
GAME_FRAME(LevelMap, ToLevelMap, PlainFrame);
GAME_FRAME(BusyLevel, ToBusyLevel, BusyFrame);
GAME_FRAME(Cleared, ClearedWindow, PlainFrame);

} // namespace
