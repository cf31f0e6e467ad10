#pragma once
// The game on the visits' program folder (fixtures/menus/visits), as the
// program runs it but stepped by the test: 1/64 s frames, each updated and
// drawn (the pointer maps through the drawn camera), in an 800 x 600 window
// whose centre is the world's origin, the flow starting at the splash, the
// mouse driven through the window's own messages, and every entry the
// screen manager enters logged.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/entry_definition.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "game/screen_manager_debug.h"
#include "game_files.h"
#include "game_screen_fixture.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/root_node.h"
#include "profile_fixture.h"
#include "quobble/app/sound_manager.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/sizes.h"
#include "quobble/profiles/player_manager.h"

namespace visits_testing {

using game_screen_testing::Frames;
using game_screen_testing::ScreenGame;
using game_screen_testing::step;
using game_screen_testing::text;

constexpr int window_width = 800;
constexpr int window_height = 600;

class VisitsTest : public DataHome, public GameFiles {
protected:
    VisitsTest()
    {
        std::filesystem::copy(QUOBBLE_VISITS_TREE, app_.path(), std::filesystem::copy_options::recursive);
        GameEvents::Get().effect_played = [this](int number) { log.push_back("effect " + std::to_string(number)); };
    }
    ~VisitsTest() override
    {
        Stop();
        GameEvents::Get() = GameEvents();
    }

    void Stop()
    {
        game_.reset();
        AnimationPlayer::Reset();
        SoundManager::Reset();
        Sizes::Reset();
    }

    // The game on its start screen, which has run its first frame.
    ScreenGame& Start()
    {
        Stop();
        game_ = game_screen_testing::MakeGame(window_width, window_height);
        Manager().GetDebugView()->GetEntryChanged().connect(
            [this](const norv::String& entry) { log.push_back("entry " + text(entry)); });
        Frame();
        return *game_;
    }

    void Frame()
    {
        game_->Step();
        game_->render();
    }
    void Run(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            Frame();
    }
    void RunFor(double seconds) { Run(Frames(seconds)); }
    // Frames until the entry is the one named, at most limit; the frames
    // run, or -1.
    int RunUntilEntry(const std::string& entry, int limit = 64 * 20)
    {
        for (int frame = 0; frame < limit; ++frame) {
            if (Entry() == entry)
                return frame;
            Frame();
        }
        return -1;
    }

    game::ScreenManager& Manager() const { return game_->GetRoot()->GetScreenManager(); }
    std::string Entry() const { return text(Manager().GetCurrentEntry()->GetName()); }
    game::ScreenImpl& Current() const { return Manager().GetCurrentScreen()->GetImpl(); }
    template <class Backend>
    Backend& CurrentAs() const
    {
        auto* backend = dynamic_cast<Backend*>(Current().GetBackend());
        if (backend == nullptr)
            throw norv::Gluck("VisitsTest::CurrentAs", "The current screen has another backend");
        return *backend;
    }

    // A click of the left button at a world point (y up, origin at the
    // window's centre), through the window's messages, and the frame that
    // takes it.
    void ClickAt(float x, float y)
    {
        const int px = static_cast<int>(x + window_width / 2.0f + 0.5f);
        const int py = static_cast<int>(window_height / 2.0f - y + 0.5f);
        // A screen's input sees the pointer only once it moves.
        game_->MoveTo(px > 0 ? 0 : 1, py);
        game_->MoveTo(px, py);
        game_->Press();
        game_->Release();
        Frame();
    }

    std::unique_ptr<ScreenGame> game_;
    std::vector<std::string> log;
};

// Checks that a call fails with norv::Gluck (not a bad resource) carrying
// the texts.
template <class Call>
void ExpectGluck(Call&& call, const std::string& where, const std::string& what)
{
    try {
        call();
        ADD_FAILURE() << "no norv::Gluck was thrown; expected " << where << ": " << what;
    } catch (const norv::GluckBadResource& gluck) {
        ADD_FAILURE() << "a bad resource: " << text(gluck.get_what());
    } catch (const norv::Gluck& gluck) {
        EXPECT_EQ(text(gluck.get_where()), where);
        EXPECT_EQ(text(gluck.get_what()), what);
    }
}

} // namespace visits_testing
