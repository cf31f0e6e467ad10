#pragma once
// The game on the game screen's program folder, as the program runs it but
// stepped by the test: the application with its screens on a fixed 1/64 s
// step in a 960 x 640 window (the field's pixels), the flow starting at the
// map, and the mouse driven through the window's own messages. A fresh
// player in a data home of the test's own; what the game reports is logged.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/controls/button.h"
#include "game/controls/control_collection.h"
#include "game/controls/control_impl.h"
#include "game/flow/entry_definition.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "game_files.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text.h"
#include "plain_text.h"
#include "platform/messages.h"
#include "platform/random.h"
#include "platform/window.h"
#include "profile_fixture.h"
#include "quobble/app/quobble_application.h"
#include "quobble/app/sound_manager.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/level.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/finish_window.h"
#include "quobble/screen/game_screen.h"
#include "wide_text.h"

namespace game_screen_testing {

constexpr double step = 1.0 / 64;
constexpr int window_width = 960;
constexpr int window_height = 640;

using ::text;

// The whole frames that a span of seconds takes on the fixed step.
inline int Frames(double seconds)
{
    int frames = 0;
    for (double done = 0; done < seconds - 1e-9; done += step)
        ++frames;
    return frames;
}

class ScreenGame : public QuobbleApplication {
public:
    ScreenGame()
        : norv::logs::Creator(norv::String("test")),
          norv::resource::Creator(ResourceConfiguration),
          norv::WindowCreator(512, 512, false),
          norv::input::hard::windows::Creator(true, true),
          QuobbleApplication(norv::String("QuobbleScreen"), norv::String("-nofullscreen"))
    {
        set_fixed_step(step);
    }

    // One frame of the game, with every picture asked for realised first.
    void Step()
    {
        finish_realising();
        update(step);
    }

    // The window's own messages for the pointer, in window pixels from the
    // top-left corner; they reach the game at the next step.
    void MoveTo(int x, int y)
    {
        const auto position = static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) << 16) |
                                                         (static_cast<std::uint32_t>(x) & 0xffff));
        handle_message(norv::platform::wm_mousemove, 0, position);
    }
    void Press() { handle_message(norv::platform::wm_lbuttondown, 0, 0); }
    void Release() { handle_message(norv::platform::wm_lbuttonup, 0, 0); }
};

// The game of the program folder built on its start screen, in a window of
// that size, before its first frame.
inline std::unique_ptr<ScreenGame> MakeGame(int width, int height)
{
    auto game = std::make_unique<ScreenGame>();
    game->Initialize(norv::FilesystemString("data/quobble.game", true));
    // The start seeds from the clock; the tests' runs repeat.
    norv::platform::srand15(1);
    game->get_window().set_client_size(width, height);
    game->handle_message(norv::platform::wm_size, 0, 0);
    return game;
}

class GameScreenTest : public DataHome, public GameFiles {
protected:
    GameScreenTest()
    {
        std::filesystem::copy(QUOBBLE_GAME_SCREEN_TREE, app_.path(), std::filesystem::copy_options::recursive);
        GameEvents& events = GameEvents::Get();
        events.effect_played = [this](int number) { log.push_back("effect " + std::to_string(number)); };
        events.music_requested = [this](const std::string& name) { log.push_back("music " + name); };
        events.file_saved = [this](const std::string& file) { log.push_back("save " + file); };
        events.level_started = [this](int number, int mode, const std::string& file) {
            log.push_back("start " + std::to_string(number) + " " + std::to_string(mode) + " " + file);
        };
        events.level_ended = [this](bool won, int score, int turns, int combo) {
            log.push_back(std::string("end ") + (won ? "won " : "lost ") + std::to_string(score) + " " +
                          std::to_string(turns) + " " + std::to_string(combo));
        };
        events.pause_changed = [this](bool paused) { log.push_back(paused ? "pause on" : "pause off"); };
    }
    ~GameScreenTest() override
    {
        Stop();
        GameEvents::Get() = GameEvents();
    }

    // The game shut down; the game's sound and singletons must not outlive
    // the engine the application holds.
    void Stop()
    {
        game_.reset();
        CurrentLevelProfile = nullptr;
        AnimationPlayer::Reset();
        SoundManager::Reset();
        Sizes::Reset();
        Balance::Reset();
        CheatManager::Reset();
    }

    // Level 2's file ("mana") becomes level 1's ("win") with each edit's
    // text replaced once; before Start.
    void EditLevelTwo(const std::vector<std::pair<std::string, std::string>>& edits) const
    {
        std::string level = app_.read("data/levels/win.xml");
        for (const auto& [from, to] : edits) {
            const std::size_t at = level.find(from);
            if (at == std::string::npos)
                throw norv::Gluck("GameScreenTest::EditLevelTwo", norv::String(("No " + from).c_str()));
            level.replace(at, from.size(), to);
        }
        Write("data/levels/mana.xml", level);
    }
    // A shape's item as level files have it: the asset at a field point (y up).
    static std::string ShapeItem(const std::string& asset, int x, int y)
    {
        return "<Item Name=\"Monster\"><Position><X>" + std::to_string(x) + "</X><Y>" +
               std::to_string(window_height - y) + "</Y></Position><Width>0</Width><Height>0</Height><asset_name>" +
               asset + "</asset_name></Item>\n";
    }
    // Shapes added to level 2's copy of level 1.
    static std::pair<std::string, std::string> AddShapes(const std::string& items)
    {
        const std::string shapes = "<Layer Name=\"Shapes\">\n\t\t\t<Items>\n";
        return {shapes, shapes + items};
    }
    // A level-wide property added to level 2's copy of level 1.
    static std::pair<std::string, std::string> Property(const std::string& name, const std::string& value)
    {
        return {"<Property Name=\"starCountGoal\">",
                "<Property Name=\"" + name + "\"><string>" + value + "</string></Property>"
                "<Property Name=\"starCountGoal\">"};
    }

    // The game on the map screen, its window the field's size.
    ScreenGame& Start()
    {
        Stop();
        game_ = MakeGame(window_width, window_height);
        game_->Step();
        return *game_;
    }

    // The level of the current player's list, chosen as the map chooses it,
    // and the game screen built for it.
    GameScreen& Play(int number, int mode = LevelProfile::Standard)
    {
        if (game_ == nullptr)
            Start();
        CurrentLevelProfile = &ThePlayer().GetLevels().GetLevelProfile(number, mode);
        Manager().Exit("Game");
        Run(2);
        EXPECT_NE(GameScreen::Current(), nullptr) << "the level did not start";
        return Screen();
    }

    void Run(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            game_->Step();
    }
    void RunFor(double seconds) { Run(Frames(seconds)); }
    // Frames until the condition holds, at most limit; false if it never did.
    bool RunUntil(const std::function<bool()>& done, int limit = 64 * 20)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (done())
                return true;
            game_->Step();
        }
        return done();
    }

    game::ScreenManager& Manager() const { return game_->GetRoot()->GetScreenManager(); }
    std::string Entry() const { return text(Manager().GetCurrentEntry()->GetName()); }
    game::ScreenImpl& Current() const { return Manager().GetCurrentScreen()->GetImpl(); }
    // The current screen's backend as the game screen; it must be one.
    GameScreen& Screen() const
    {
        auto* screen = dynamic_cast<GameScreen*>(Current().GetBackend());
        if (screen == nullptr)
            throw norv::Gluck("GameScreenTest::Screen", "The current screen is not the game screen");
        return *screen;
    }
    Level& TheLevel() const { return *Screen().GetLevel(); }
    static Player& ThePlayer() { return PlayerManager::Instance().GetCurrentPlayer(); }

    game::controls::Button& Button(const char* name) const
    {
        auto* button =
            game::controls::control_cast<game::controls::Button>(Current().GetControls().FindControl(norv::Atom(name)));
        if (button == nullptr)
            throw norv::Gluck("GameScreenTest::Button", norv::String("No button ") + name);
        return *button;
    }
    bool Enabled(const char* name) const { return Button(name).IsEnabled(); }
    norv::lib3d::node::Node& Node(const char* name) const
    {
        norv::lib3d::node::Node* node = Current().GetRootNode()->find_node(norv::Atom(name), true);
        if (node == nullptr)
            throw norv::Gluck("GameScreenTest::Node", norv::String("No node ") + name);
        return *node;
    }
    std::string Text(const char* name) const
    {
        auto* label = norv::lib3d::node::node_cast<norv::lib3d::node::Text>(&Node(name));
        return label != nullptr ? text(label->get_text()) : "(not a text)";
    }

    // A click of the left button at a field point (y up), through the
    // window's messages, and the frame that takes it. The pointer spans the
    // client, which full screen makes the desktop's size.
    void ClickAt(float x, float y)
    {
        int width = 0;
        int height = 0;
        game_->get_window().get_client_size(width, height);
        const int px = static_cast<int>(std::lround(x * width / window_width));
        const int py = height - static_cast<int>(std::lround(y * height / window_height));
        // A screen's input sees the pointer only once it moves.
        game_->MoveTo(px > 0 ? 0 : 1, py);
        game_->MoveTo(px, py);
        game_->Press();
        game_->Release();
        game_->Step();
    }
    // Level 1 won by its one chain, up to its finish window.
    void WinLevelOne()
    {
        Play(1);
        ClickAt(300, 300);
        EXPECT_TRUE(RunUntil([] { return GameScreen::Current() == nullptr; })) << "level 1 was not won";
    }
    // Level 2 lost by its first chain, which spends its one mana.
    void LoseLevelTwo()
    {
        Play(2);
        ClickAt(300, 300);
        EXPECT_TRUE(RunUntil([] { return GameScreen::Current() == nullptr; })) << "level 2 was not lost";
    }
    // The pause panel brought in by its button, fully in.
    void PauseByButton()
    {
        Click("PauseButton");
        RunUntil([] { return GameScreen::IsPauseSettled(); });
    }

    float OptionsX() const { return Node("Options").get_position().x; }
    static SoundManager& Sound() { return SoundManager::Instance(); }

    // A click at the middle of the button's hit rectangle.
    void Click(const char* name)
    {
        const game::controls::HitRect& bounds = Button(name).GetImpl()->GetBounds();
        ClickAt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
    }

    // The number of lines of the log that are exactly line.
    int Count(const std::string& line) const
    {
        int count = 0;
        for (const std::string& each : log)
            count += each == line ? 1 : 0;
        return count;
    }

    std::unique_ptr<ScreenGame> game_;
    std::vector<std::string> log;
};

} // namespace game_screen_testing
