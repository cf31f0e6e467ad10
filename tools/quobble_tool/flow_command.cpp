/*
 * Runs a game definition's screen flow on a recording device and logs what its screens, controls
 * and text lookups do. The application registers recording backends and fixed selectors, reads the
 * definition, and builds the root in Start(), which must succeed before run() because update() and
 * render() use that root. Each update sends the frame's scripted events, dispatches input,
 * advances the root and reports a change of screen. The application, the backends and the control
 * callbacks write through one shared recorder, which holds the frame number and the numbers given
 * to scenes.
 */
#include "flow_command.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "flow_controls.h"
#include "game/controls/control_collection.h"
#include "game/flow/manager.h"
#include "game/game_definition.h"
#include "game/report.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "game/screen_reference.h"
#include "game/services/text_service.h"
#include "norv/core/code_page.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/core/trackable.h"
#include "norv/input/hard/windows/creator.h"
#include "norv/input/manager.h"
#include "norv/lib3d/application.h"
#include "norv/lib3d/hard/recording/listed_hardware.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/resource/resource_manager.h"
#include "quobble/app/game_definition_file.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/headless/window_script.h"

namespace quobble_tool {

using headless::Script;
using headless::read_script;
using headless::Send;
using headless::ExtraVerbs;
using headless::VerbReader;

namespace {

constexpr const char* where = "quobble_tool::flow_command";
constexpr const char* usage = "usage: flow GAME [--script FILE] [--frames N] [--selector NAME=EXIT]...";

// The game's screen classes, which the tool records like its own.
const char* const screen_classes[] = {
    "ToolScreen",       "SplashScreen",       "MainMenuScreen",     "StoreScreen",   "ZenStoreScreen",
    "GameScreen",       "LevelSelectScreen",  "LeaderboardsScreen", "AchievementsScreen",
    "CreditsScreen",    "LikeScreen",         "LoadingScreen",      "GameCompleteScreen",
};

// What the run prints, with the numbers its screens get in build order. A
// screen is known by its scene root, which a tracking pointer forgets when
// the screen dies.
class Recorder {
public:
    // Stays 0 while Start() builds the root, so what the start screen prints there carries frame
    // 0; the first update makes it 1.
    int frame = 0;

    // Returns the number already given to a scene or assigns the next, from 1 up: two scenes get 1
    // and 2, and asking for the first again gives 1. The entry of a dead scene holds null, so a
    // new scene at the same address gets a new number. For the same reason the scene passed in
    // must not be null.
    int NumberOf(norv::lib3d::node::RootNode* scene)
    {
        for (auto& [pointer, number] : numbers_) {
            if (pointer->get() == scene)
                return number;
        }
        numbers_.emplace_back(std::make_unique<norv::TrackingPointer>(scene), ++built_);
        return built_;
    }

    void Backend(norv::lib3d::node::RootNode* scene, const char* event)
    {
        Line(scene, "backend", event);
    }

    // "KIND F N REST".
    void Line(norv::lib3d::node::RootNode* scene, const char* kind, const std::string& rest)
    {
        // A scene is numbered by the first line printed about it, so the numbers follow the order
        // in which scenes first show up in the log.
        norv::logs::log() << kind << " " << frame << " " << NumberOf(scene) << " " << norv::String(rest.c_str())
                          << "\n";
    }

    // The current screen, when it is not the one printed last.
    void Screen(game::ScreenManager& manager);

private:
    std::vector<std::pair<std::unique_ptr<norv::TrackingPointer>, int>> numbers_;
    int built_ = 0;
    // The number of the screen printed last. Scene numbers start at 1, so 0 means that none has
    // been printed.
    int shown_ = 0;
};

// Prints its screen's events, and at OnInitialized connects to its screen's
// controls and starts a stand-in for the playfield, which hears the pointer
// while the screen is current.
class ToolBackend : public game::ScreenBackend {
public:
    // Keeps the class name as a bare pointer, so the text must outlive the backend; the string
    // literals in screen_classes do.
    ToolBackend(Recorder& recorder, const char* class_name, ControlHooks exits)
        : recorder_(recorder), class_name_(class_name), exits_(std::move(exits))
    {
    }
    // Prints through the recorder, which therefore has to outlive each backend.
    ~ToolBackend() override { Tell("destroyed"); }

    void Update(double) override {}
    void OnInitialized() override
    {
        Tell("initialized");
        norv::lib3d::node::RootNode* scene = GetSite()->GetRootNode();
        // Works on a copy, so exits_ keeps just the two exit hooks. The print hook is added here
        // because the scene it names comes from the site.
        ControlHooks hooks = exits_;
        hooks.print = [this, scene](const std::string& rest) { recorder_.Line(scene, "control", rest); };
        record_controls(GetSite()->GetControls(), hooks);
        field_ = std::make_unique<FieldStandIn>([this, scene](const char* event) {
            recorder_.Line(scene, "field", event);
        });
    }
    void OnActivated() override
    {
        Tell("activated");
        if (field_ != nullptr)
            field_->SetActive(true);
    }
    void OnDeactivated() override
    {
        Tell("deactivated");
        if (field_ != nullptr)
            field_->SetActive(false);
    }

    const char* GetClassName() const { return class_name_; }

private:
    void Tell(const char* event)
    {
        // Without a site there is no scene to number, so the event goes unprinted.
        if (GetSite() != nullptr)
            recorder_.Backend(GetSite()->GetRootNode(), event);
    }

    Recorder& recorder_;
    const char* class_name_;
    ControlHooks exits_;
    std::unique_ptr<FieldStandIn> field_;
};

// Compares scene numbers, so screens 1, 2, 2, 1 on successive calls print as 1, 2, 1. While there
// is no current screen shown_ keeps its value, and the same screen coming back after such a gap is
// not printed again.
void Recorder::Screen(game::ScreenManager& manager)
{
    game::Screen* screen = manager.GetCurrentScreen();
    if (screen == nullptr)
        return;
    const int number = NumberOf(screen->GetImpl().GetRootNode());
    if (number == shown_)
        return;
    shown_ = number;
    norv::String path("-");
    // Relies on the manager having a current entry whenever it has a current screen.
    const game::flow::EntryDefinition* entry = manager.GetCurrentEntry();
    // Just a reference to a static resource has a path to show; for other kinds the "-" stays. The
    // backend's class name below falls back to "-" in the same way when the backend is not a
    // ToolBackend.
    if (auto* file = dynamic_cast<game::StaticResourceScreenReference*>(entry->GetScreenReference()))
        path = file->GetPath().get_text();
    const auto* backend = dynamic_cast<const ToolBackend*>(screen->GetImpl().GetBackend());
    norv::logs::log() << "screen " << frame << " " << number << " " << entry->GetName() << " " << path << " "
                      << (backend != nullptr ? backend->GetClassName() : "-") << "\n";
}

// Answers with the exit given on the command line whatever the state of the game, so the run takes
// the same branch each time. It has no use for the root and ignores it.
class Selector : public game::flow::Selector {
public:
    explicit Selector(norv::String exit) : exit_(std::move(exit)) {}
    void SetRoot(game::Root&) override {}
    norv::String GetExit() override { return exit_; }

private:
    norv::String exit_;
};

struct Options {
    norv::FilesystemString game;
    int frames = 0;
    std::string script;
    std::vector<std::pair<norv::String, norv::String>> selectors;
};

// The first argument is the game, and the rest are read in pairs of flag and value. A pair that no
// branch accepts reaches the throw at the end of the loop, as does a last flag without a value.
Options read_options(const Arguments& arguments)
{
    if (arguments.empty() || arguments[0].starts_with("--"))
        throw norv::Gluck(where, usage);
    Options options;
    options.game = norv::FilesystemString(arguments[0].c_str(), true);
    for (std::size_t next = 1; next < arguments.size(); next += 2) {
        const bool valued = next + 1 < arguments.size();
        // For a last flag without a value this refers to the flag itself, just so that the
        // reference has something to bind to. Each branch tests valued before it accepts the pair.
        const std::string& value = valued ? arguments[next + 1] : arguments[next];
        if (valued && arguments[next] == "--frames" && std::sscanf(value.c_str(), "%d", &options.frames) == 1 &&
            options.frames > 0)
            continue;
        if (valued && arguments[next] == "--script") {
            options.script = value;
            continue;
        }
        // Splits at the first equals sign: "a=b=c" gives the name "a" and the exit "b=c". The name
        // must not be empty, but "a=" is accepted with an empty exit.
        const std::size_t equals = value.find('=');
        if (valued && arguments[next] == "--selector" && equals != std::string::npos && equals > 0) {
            options.selectors.emplace_back(norv::String(value.substr(0, equals).c_str()),
                                           norv::String(value.substr(equals + 1).c_str()));
            continue;
        }
        throw norv::Gluck(where, usage);
    }
    return options;
}

// The text library outlives the debug scene's Text nodes, which the game
// definition holds.
class FlowApplication : public norv::lib3d::Application,
                        public virtual norv::lib3d::node::TextLibrary,
                        public virtual norv::input::hard::windows::Creator,
                        public virtual norv::lib3d::hard::recording::ListedHardware {
public:
    explicit FlowApplication(const Options& options)
        : norv::logs::Creator(norv::String("quobble-tool")),
          norv::resource::Creator(ResourceConfiguration),
          norv::WindowCreator(512, 384, true),
          norv::input::hard::windows::Creator(true, true),
          ListedHardware("quobble-tool", {{"Yes", "0", "0", "None"}}),
          norv::lib3d::Application(norv::String("Quobble"), norv::String())
    {
        // Sixty frames make one second of game time, so a script event at frame 120 comes two
        // seconds into the run on any machine.
        set_fixed_step(1.0 / 60.0);
        // The factories are filled before the definition is read and before Start() asks it for a
        // root. Exits() is called anew for each backend, and its hooks look up root_ only when a
        // button is clicked, so it does not matter that root_ is still null here.
        for (const char* name : screen_classes)
            definition_.GetBackendFactory().RegisterBackendCreator(
                name, [this, name] { return std::make_unique<ToolBackend>(recorder_, name, Exits()); });
        // The exit is copied into the creator, which makes a new Selector on each call. When a
        // name is given twice, the later exit replaces the earlier one.
        for (const auto& [name, exit] : options.selectors)
            definition_.GetSelectorFactory()[name] = [exit] { return std::make_unique<Selector>(exit); };
        ReadGameDefinition(definition_, options.game);
        if (!options.script.empty())
            script_ = read_script(options.script, ScriptVerbs());
        // The run ends at --frames or at the script's last event, whichever comes first. With
        // --frames 100, a script ending at frame 40 stops it at 40 and one ending at 200 leaves it
        // at 100. With neither, the limit is the largest int, and in practice the run lasts until
        // something else ends it.
        last_frame_ = options.frames > 0 ? options.frames : std::numeric_limits<int>::max();
        if (!script_.empty() && (options.frames == 0 || script_.rbegin()->first < last_frame_))
            last_frame_ = script_.rbegin()->first;
    }

    // Builds the root and its start screen; false when there is none.
    bool Start()
    {
        // Has to be assigned before anything goes through root_: the hooks, the script's verbs,
        // update() and render() all dereference it without a test.
        root_ = definition_.CreateRoot(this);
        recorder_.Screen(root_->GetScreenManager());
        if (root_->GetScreenManager().GetCurrentScreen() == nullptr)
            return false;
        // The constructor opened the window at 512 by 384; the definition's own size is applied
        // once there is a start screen to show.
        get_window().set_client_size(static_cast<int>(definition_.GetWindowWidth()),
                                     static_cast<int>(definition_.GetWindowHeight()));
        // The same four strings as the one mode handed to ListedHardware in the constructor, so
        // change the two together.
        get_listed_hardware().set_mode(get_window(), {"Yes", "0", "0", "None"});
        return true;
    }

    bool update(double seconds) override
    {
        // Counted up first, so events scripted for frame 1 go out in the first update and all that
        // this update logs carries the new number.
        recorder_.frame += 1;
        const auto [first, last] = script_.equal_range(recorder_.frame);
        for (auto event = first; event != last; ++event) {
            if (!event->second.send(get_window().get_handle()))
                throw norv::Gluck(where, norv::String(("Could not send \"" + event->second.line + "\"").c_str()));
        }
        // Input waiting in the manager is handled before the root advances, and the screen is
        // reported after both, so a change caused by either is logged under this frame.
        norv::input::Manager::dispatch_events();
        root_->Update(seconds);
        recorder_.Screen(root_->GetScreenManager());
        norv::lib3d::Application::update(seconds);
        // With a limit of 40 the fortieth update is the first to return false.
        return recorder_.frame < last_frame_;
    }

    bool render() override
    {
        // A frame that cannot be started is skipped without ending the run, since update() decides
        // when the run is over.
        if (!get_listed_hardware().start_frame())
            return true;
        // With no current screen the frame is still started and ended, just with nothing drawn in
        // it.
        if (game::Screen* screen = root_->GetScreenManager().GetCurrentScreen())
            screen->Render(get_listed_hardware(), root_->GetOverlay());
        get_listed_hardware().end_frame();
        return true;
    }

private:
    // What clicks on "ToolExit" and "ToolReplace" buttons call.
    ControlHooks Exits()
    {
        // The print hook is left unset here; each backend adds its own when it is initialized.
        ControlHooks hooks;
        hooks.exit = [this](const norv::String& exit) { root_->GetScreenManager().Exit(exit); };
        hooks.replace = [this](const norv::String& exit) { root_->GetScreenManager().ExitReplacing(exit, false); };
        return hooks;
    }

    // The current screen's control of that name, or null.
    game::controls::Control* FindControl(const std::string& name)
    {
        game::Screen* screen = root_->GetScreenManager().GetCurrentScreen();
        return screen == nullptr ? nullptr : screen->GetImpl().GetControls().FindControl(norv::Atom(name.c_str()));
    }

    void Text(const std::string& chapter, const std::string& section, const std::string& phrase)
    {
        // Printed as it stands when the root offers no text service.
        norv::String value("--- Not Found ---");
        if (game::TextService* texts = root_->GetService<game::TextService>())
            norv::convert::to_narrow(texts->GetText(chapter.c_str(), section.c_str(), phrase.c_str()), value);
        norv::logs::log() << "text " << recorder_.frame << " "
                          << norv::String((chapter + "/" + section + "/" + phrase).c_str()) << " " << value << "\n";
    }

    // exit NAME, replace NAME [first], clear NAME [first], restart, text
    // CHAPTER SECTION PHRASE, enable NAME, disable NAME.
    ExtraVerbs ScriptVerbs()
    {
        using Words = std::istringstream;
        // The script is read in the constructor, before root_ exists, so the readers below just
        // parse words. They return a callback that asks for the manager when its frame comes;
        // fetching the manager here would go through a null root_.
        auto manager = [this]() -> game::ScreenManager& { return root_->GetScreenManager(); };
        // NAME, then "first" or nothing; the exit goes to the manager's member.
        using Switching = void (game::ScreenManager::*)(const norv::String&, bool);
        // Takes the member function as a parameter, so that "replace" and "clear" share one parser
        // and differ in the call alone.
        auto switching = [manager](Switching exit) -> VerbReader {
            return [manager, exit](Words& words) -> Send {
                std::string name;
                std::string flag;
                // Accepts "Play" and "Play first", and refuses "Play now" and "Play first more".
                // Reading past the end of the line leaves flag as it was, so after the last test
                // it still holds "first" or nothing.
                if (!(words >> name) || ((words >> flag) && flag != "first") || (words >> flag))
                    return nullptr;
                const bool first = flag == "first";
                return [manager, exit, name, first](norv::platform::WindowHandle) {
                    (manager().*exit)(name.c_str(), first);
                    return true;
                };
            };
        };
        // A control name the current screen lacks stops the run.
        auto enabling = [this](bool enabled) -> VerbReader {
            return [this, enabled](Words& words) -> Send {
                std::string name;
                std::string more;
                if (!(words >> name) || (words >> more))
                    return nullptr;
                // The name is copied into the callback and looked up when the frame comes, so the
                // control need not exist while the script is read. Returning false makes update()
                // throw.
                return [this, enabled, name](norv::platform::WindowHandle) {
                    game::controls::Control* control = FindControl(name);
                    if (control != nullptr)
                        set_control_enabled(*control, enabled);
                    return control != nullptr;
                };
            };
        };
        return {
            {"enable", enabling(true)},
            {"disable", enabling(false)},
            {"exit",
             [manager](Words& words) -> Send {
                 std::string name;
                 std::string more;
                 // One word is wanted: the first read must succeed and the second must fail.
                 if (!(words >> name) || (words >> more))
                     return nullptr;
                 return [manager, name](norv::platform::WindowHandle) {
                     manager().Exit(name.c_str());
                     return true;
                 };
             }},
            {"replace", switching(&game::ScreenManager::ExitReplacing)},
            {"clear", switching(&game::ScreenManager::ExitClearingHistory)},
            {"restart",
             [manager](Words& words) -> Send {
                 std::string more;
                 if (words >> more)
                     return nullptr;
                 return [manager](norv::platform::WindowHandle) {
                     manager().Restart();
                     return true;
                 };
             }},
            {"text",
             [this](Words& words) -> Send {
                 std::string chapter;
                 std::string section;
                 std::string phrase;
                 std::string more;
                 // Words are split at white space, so a chapter, section or phrase name that
                 // contains a space cannot be given.
                 if (!(words >> chapter >> section >> phrase) || (words >> more))
                     return nullptr;
                 return [this, chapter, section, phrase](norv::platform::WindowHandle) {
                     Text(chapter, section, phrase);
                     return true;
                 };
             }},
        };
    }

    // Members are destroyed in reverse order. The recorder comes first because the backend
    // creators held by definition_ and the backends themselves refer to it, so it has to go last.
    Recorder recorder_;
    game::GameDefinition definition_;
    Script script_;
    int last_frame_ = 0;
    // Dies first: its screens tell the recorder.
    std::unique_ptr<game::Root> root_;
};

} // namespace

int flow_command(const Arguments& arguments)
{
    const Options options = read_options(arguments);
    // Set before the application is built, so that reports raised while the definition is read
    // also reach standard error. The sink captures nothing and depends on no local.
    game::SetReportSink([](const char* message, const char*, int) { std::fprintf(stderr, "report: %s\n", message); });
    FlowApplication application(options);
    // A flow without a start screen is told apart from a failure: it returns status 1 with a
    // message, while errors leave as exceptions.
    if (!application.Start()) {
        std::fputs("flow: the flow builds no start screen\n", stderr);
        return 1;
    }
    application.run();
    return 0;
}

} // namespace quobble_tool
