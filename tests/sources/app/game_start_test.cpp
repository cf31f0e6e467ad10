// The game started on a small program folder as the program starts it:
// the definition read with the game's screens, the frame's gate and clamp,
// activation, the quit question and shut-down.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/delayed_call_service.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "game_files.h"
#include "norv/animate/soul.h"
#include "norv/core/code_page.h"
#include "norv/input/event.h"
#include "norv/input/listener.h"
#include "norv/input/manager.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/node.h"
#include "profile_fixture.h"
#include "quobble/app/quobble_application.h"
#include "quobble/app/sound_manager.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/sizes.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/game_screen.h"
#include "quobble/tutorial/tutorial_frame_atlas.h"

namespace {

// The engine's twenty and the game's two.
const char* const node_types[] = {
    "Billboard", "Box",    "CameraParallel", "CameraPerspective", "Image",            "Sprite",      "SpriteGrouper",
    "Light",     "ModelFixed", "ModelMorph", "ModelSkeleton",     "Node",             "Plane",       "Sphere",
    "ParticlesEmitter", "Text", "Animation2D", "Plume2D",         "Gradient",         "Trace",
    "TutorialNode", "TutorialCircle",
};

// Asks the factory for a node of the type: null means the type is unknown. The probe is destroyed
// on return.
bool IsRegistered(const char* type)
{
    std::unique_ptr<norv::lib3d::node::Node> node(
        norv::lib3d::node::create_by_type(nullptr, norv::Atom(type), norv::Atom("probe")));
    return node != nullptr;
}

// The application with the window system's answers replaced: the quit
// question, minimising, and whether pictures wait to be realised.
class TestGame : public QuobbleApplication {
public:
    // The most derived class must initialise the virtual bases itself, so the log, the resources,
    // the window and the input are set up here and not by QuobbleApplication. They are built
    // before it, whatever order is written here.
    TestGame()
        : norv::logs::Creator(norv::String("test")),
          norv::resource::Creator(ResourceConfiguration),
          norv::WindowCreator(512, 512, false),
          norv::input::hard::windows::Creator(true, true),
          QuobbleApplication(norv::String("QuobbleStart"), norv::String("-nofullscreen"))
    {
        // Each step finds every picture asked for realised: the gate opens
        // only for what a test makes pending.
        set_fixed_step(1.0 / 64);
    }

    // Runs the engine's steps alone until no picture waits.
    void Settle()
    {
        // The engine's own update is named outright, so the call passes by the game's override and
        // its gate. The zero step lets pictures be realised without handing on any time.
        while (get_peak_pending() != 0)
            norv::lib3d::Application::update(0);
    }

    // The counts and the text are written by the overrides below; answer, while_asking and pending
    // are set by a test beforehand.
    int questions = 0;
    std::string question;
    bool answer = false;
    std::function<void()> while_asking;
    int minimised = 0;
    bool pending = false;

protected:
    // Takes the place of the quit box: it records the text, runs the test's hook while the game
    // still counts the question as open, and only then returns the answer. The hook may call back
    // into the game.
    bool ask_quit(const norv::WString& text) override
    {
        ++questions;
        norv::String narrow;
        norv::convert::to_narrow(text, narrow);
        question.assign(narrow.begin(), narrow.end());
        if (while_asking)
            while_asking();
        return answer;
    }
    void minimize_window() override { ++minimised; }
    // The flag can only close the gate: with it false the game's own answer still holds, so
    // pictures really waiting are not passed over.
    bool resources_pending() const override { return pending || QuobbleApplication::resources_pending(); }
};

// Records the seconds each engine step hands to souls. A test only has to create one, since being
// a Soul is enough for the engine to call life; made after Start, it does not see the start's own
// steps.
class StepSpy : public norv::animate::Soul {
public:
    void life(double seconds) override { steps.push_back(seconds); }
    std::vector<double> steps;
};

class InputSpy : public norv::input::Listener {
public:
    void on_event(norv::input::Event&) override { ++events; }
    int events = 0;
};

// Gives each test its own copy of the fixture game, so a test may overwrite or remove files in it.
// Start builds the application on that copy, and the destructor takes it down before the sound
// manager.
class GameStart : public DataHome, public GameFiles {
protected:
    GameStart()
    {
        std::filesystem::copy(QUOBBLE_GAME_TREE, app_.path(), std::filesystem::copy_options::recursive);
    }
    ~GameStart() override
    {
        // The game sound made by the game's shut-down must not outlive the
        // sound manager it plays on.
        game_.reset();
        SoundManager::Reset();
        GameEvents::Get() = GameEvents();
    }

    // Started on the narrow definition and stepped once, with every picture
    // realised.
    TestGame& Start(const char* definition = "data/quobble.game")
    {
        // Assigned before Initialize, so a start that throws leaves the unfinished game in game_.
        // A second Start would build the new application before the old one goes, which is why
        // callers starting again reset game_ first.
        game_ = std::make_unique<TestGame>();
        game_->Initialize(norv::FilesystemString(definition, true));
        // Pictures asked for by Initialize must be realised first, or the gate would keep the step
        // below from the screens. After the second wait the next update finds the gate open.
        game_->Settle();
        // The start screen's first step asks for what it draws.
        game_->update(0);
        game_->Settle();
        return *game_;
    }

    std::string CurrentClass() const
    {
        const norv::String& name =
            game_->GetRoot()->GetScreenManager().GetCurrentScreen()->GetImpl().GetBackendClass();
        return std::string(name.begin(), name.end());
    }

    std::unique_ptr<TestGame> game_;
};

TEST_F(GameStart, InitializeReadsTheDefinitionWithTheGameScreensAndStartsTheMainTheme)
{
    std::vector<std::string> music;
    // Set before Start, because the theme is asked for while the game starts.
    GameEvents::Get().music_requested = [&](const std::string& name) { music.push_back(name); };
    TestGame& app = Start();
    EXPECT_EQ(app.GetWindowWidth(), 800u);
    EXPECT_EQ(app.GetWindowHeight(), 600u);
    // The fixture's menu has no backend; the game's screens are known.
    EXPECT_EQ(CurrentClass(), "");
    EXPECT_NE(app.GetRoot()->GetBackendFactory().CreateBackend("MainMenuScreen"), nullptr);
    EXPECT_EQ(music, std::vector<std::string>{"data/music/main_theme"});
    EXPECT_TRUE(PlayerManager::Exists());
    EXPECT_EQ(QuobbleApplication::Get(), &app);
}

TEST_F(GameStart, TheNodeTypesLiveAsLongAsTheApplication)
{
    // A hint box reads the frame atlas when it is made.
    Write("data/tutorials/frame.atlas", "<Atlas/>");
    TutorialFrameAtlas::Reset();
    Start();
    for (const char* type : node_types)
        EXPECT_TRUE(IsRegistered(type)) << type;
    game_.reset();
    for (const char* type : node_types)
        EXPECT_FALSE(IsRegistered(type)) << type;
    EXPECT_EQ(QuobbleApplication::Get(), nullptr);
    TutorialFrameAtlas::Reset();
}

TEST_F(GameStart, ShutDownSavesTheSettingsAndThePlayer)
{
    std::vector<std::string> saved;
    // Set before the start, so a file saved while starting would show in the list too. The
    // comparison also holds the order, settings before player.
    GameEvents::Get().file_saved = [&](const std::string& file) { saved.push_back(file); };
    Start();
    game_.reset();
    EXPECT_EQ(saved, (std::vector<std::string>{"settings.dat", "profile0.dat"}));
    EXPECT_FALSE(PlayerManager::Exists());
}

TEST_F(GameStart, ALongStepReachesTheScreensAsATenthOfASecond)
{
    TestGame& app = Start();
    StepSpy souls;
    bool fired = false;
    // The call is due at 0.15 s. The first step, 0.25, is cut to 0.1 and leaves it waiting; the
    // second brings the screens to 0.2 and fires it. Uncut, the first step alone would have fired
    // it.
    app.GetRoot()->GetService<game::DelayedCallService>()->PostDelayed(0.15, [&] { fired = true; });
    EXPECT_TRUE(app.update(0.25));
    EXPECT_FALSE(fired) << "0.25 s reached the screens unclamped";
    EXPECT_TRUE(app.update(0.1));
    EXPECT_TRUE(fired);
    EXPECT_EQ(souls.steps, (std::vector<double>{0.1, 0.1}));
    // The total time counts the steps as given, 0.25 + 0.1, not the 0.2 the screens saw.
    EXPECT_DOUBLE_EQ(app.GetTotalTime(), 0.35);
}

TEST_F(GameStart, WhilePicturesWaitOnlyTheSoundAndTheEngineStep)
{
    TestGame& app = Start();
    StepSpy souls;
    InputSpy input;
    bool fired = false;
    app.GetRoot()->GetService<game::DelayedCallService>()->Post([&] { fired = true; });
    // Queued just before the gate closes: the event must be held through the closed frame and
    // delivered once after it, not lost.
    norv::input::Manager::push_event(norv::input::Event("Keyboard", "A", true, 1.0));
    app.pending = true;
    EXPECT_TRUE(app.update(0.25));
    EXPECT_FALSE(fired);
    EXPECT_EQ(input.events, 0);
    EXPECT_EQ(souls.steps, std::vector<double>{0.25}) << "the engine step gets the step unclamped";
    app.pending = false;
    EXPECT_TRUE(app.update(0.05));
    EXPECT_TRUE(fired);
    EXPECT_EQ(input.events, 1);
}

TEST_F(GameStart, AStoppedGameEndsItsStepsAndClosesWithoutAQuestion)
{
    TestGame& app = Start();
    EXPECT_TRUE(app.render());
    // From here update answers false and a close is granted at once, without reaching ask_quit.
    app.StopRunning();
    EXPECT_FALSE(app.update(0.01));
    EXPECT_TRUE(app.confirm_close());
    EXPECT_EQ(app.questions, 0);
}

TEST_F(GameStart, TheQuitQuestionKeepsTheGameOnNoAndEndsItOnYes)
{
    TestGame& app = Start();
    bool open_while_asked = false;
    app.while_asking = [&] { open_while_asked = app.IsQuitBoxOpen(); };
    // The answer is still no here, so the close is refused and the next update goes on. Each
    // attempt to close asks anew, hence two questions at the end.
    EXPECT_FALSE(app.confirm_close());
    EXPECT_EQ(app.question, "Quit the fixture game?");
    EXPECT_TRUE(open_while_asked);
    EXPECT_FALSE(app.IsQuitBoxOpen());
    EXPECT_TRUE(app.update(0.01));
    app.answer = true;
    EXPECT_TRUE(app.confirm_close());
    EXPECT_EQ(app.questions, 2);
}

TEST_F(GameStart, GoingInactivePausesTheMusicUntilTheWindowIsBack)
{
    TestGame& app = Start();
    SoundManager& sound = SoundManager::Instance();
    app.on_deactivate();
    EXPECT_FALSE(app.IsActive());
    EXPECT_EQ(sound.pause_count, 1);
    EXPECT_EQ(sound.get_volume(), 0.0);
    EXPECT_EQ(app.minimised, 0) << "a window is minimised only in full screen";
    app.on_activate();
    EXPECT_TRUE(app.IsActive());
    EXPECT_EQ(sound.pause_count, 0);
    EXPECT_EQ(sound.get_volume(), 1.0);
    app.on_activate();
    EXPECT_EQ(sound.pause_count, 0) << "the pause count never goes below 0";
}

TEST_F(GameStart, InFullScreenGoingInactiveMinimisesUnlessTheQuitQuestionIsOpen)
{
    TestGame& app = Start();
    // The game was started with -nofullscreen, so one toggle takes it into full screen.
    app.get_window().toggle_fullscreen();
    app.on_deactivate();
    EXPECT_EQ(app.minimised, 1);
    app.on_activate();
    // Activation is lost from inside the question, and the count stays at the 1 from before.
    app.while_asking = [&] { app.on_deactivate(); };
    app.confirm_close();
    EXPECT_EQ(app.minimised, 1);
}

// With a level on screen frames run until its pause settles: the game
// screen's tests play one.
TEST_F(GameStart, WithoutALevelOnScreenFramesPauseWhileInactive)
{
    TestGame& app = Start();
    EXPECT_TRUE(app.pause_when_inactive());
    app.on_deactivate();
    EXPECT_TRUE(app.pause_when_inactive());
    EXPECT_EQ(GameScreen::Current(), nullptr);
}

TEST_F(GameStart, TheFieldKeepsItsOffsetOnlyInAWindowTheGameScreenFits)
{
    // The fixture's game screen is 1024 wide, its field offset 128.
    const struct {
        // The narrow definition opens a window 800 wide, less than 1024, so the field's offset
        // falls to 0.
        const char* definition;
        float offset;
    } cases[] = {{"data/quobble_wide.game", 128.0f}, {"data/quobble.game", 0.0f}};
    for (const auto& start : cases) {
        Start(start.definition);
        EXPECT_EQ(Sizes::Instance().GetFieldOffsetX(), start.offset) << start.definition;
        // Sizes is shared, so the offset of one definition must not stand when the next is tried.
        Sizes::Reset();
        game_.reset();
    }
}

TEST_F(GameStart, EachBrokenStartNamesItsFile)
{
    // What a wrapped failure logs first: the inner error's own words.
    const struct {
        const char* file;
        const char* replacement;
        // A definition that is missing, malformed or incomplete gives the same message, so the log
        // has to tell what was wrong inside. For the loading scene the message itself differs: a
        // missing file fails to load, a broken one to parse.
        const char* what;
        const char* resource;
        const char* logged;
    } cases[] = {
        {"data/quobble.game", nullptr, "Failed to load root game resource", "data/quobble.game", ""},
        {"data/quobble.game", "<Game><Window", "Failed to load root game resource", "data/quobble.game",
         "Resource: data/quobble.game\n"},
        {"data/quobble.game", "<Game><Window Width=\"800\"/></Game>", "Failed to load root game resource",
         "data/quobble.game",
         "In: game::GameDefinition::OnNode\n"
         "Description: Screen node in game properties should specify both width and height\n"},
        {"data/loading/loading.scene", nullptr, "Failed to load", "data/loading/loading.scene", ""},
        {"data/loading/loading.scene", "<Scene><Node", "Parse failed", "data/loading/loading.scene", ""},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(std::string(broken.file) + (broken.replacement != nullptr ? broken.replacement : " missing"));
        // Puts back what the case before broke or removed. Without overwrite_existing the copy
        // would fail on the files already there.
        std::filesystem::copy(QUOBBLE_GAME_TREE, app_.path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        if (broken.replacement != nullptr)
            Write(broken.file, broken.replacement);
        else
            Remove(broken.file);
        testing::internal::CaptureStdout();
        ExpectBadResource([&] { Start(); }, "QuobbleApplication::Initialize", broken.what, broken.resource);
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_NE(logged.find(broken.logged), std::string::npos) << logged;
        // The failed start left its game in game_; it must go before the next case builds another.
        game_.reset();
    }
}

} // namespace
