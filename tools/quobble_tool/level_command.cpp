// A level played headless as the game screen plays it: a fixed step a frame,
// the pointer and the keyboard fed from a script, and every event printed.

#include "level_command.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "background_reading.h"
#include "level_frames.h"
#include "level_printer.h"
#include "level_script.h"
#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/input/event.h"
#include "norv/input/hard/windows/mouse.h"
#include "norv/input/manager.h"
#include "norv/lib3d/application/node_types.h"
#include "norv/lib3d/application/realisation.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text_library.h"
#include "platform/random.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/kit/number_text.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/chain_choice.h"
#include "quobble/play/level.h"
#include "quobble/play/level_services.h"
#include "quobble/play/shape.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/tutorial/stand_alone_level_services.h"
#include "quobble/tutorial/tutorial_node_types.h"

namespace quobble_tool {

namespace {

const char where[] = "quobble_tool::level_command";

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: level NUMBER [--zen] --scene NAME [--seed S] [--frames N] [--dt SECONDS] "
                             "[--script FILE] [--mana-points P] [--png-every K DIR] [--until-end]");
}

struct Options {
    int number = 0;
    int mode = LevelProfile::Standard;
    std::string scene;
    int seed = 1;
    int frames = 600;
    float dt = 1.0f / 64;
    LevelScript script;
    int mana_points = 0;
    int png_every = 0;
    std::string png_folder;
    // Stop after the frame the level ends in: balance runs need no more.
    bool until_end = false;
};

int read_whole(const std::string& text, int least)
{
    const std::optional<int> value = ParseWholeInt(norv::String(text.c_str()));
    if (!value || *value < least)
        usage();
    return *value;
}

Options read_options(const Arguments& arguments)
{
    Options options;
    bool numbered = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--zen") {
            options.mode = LevelProfile::Zen;
        } else if (argument == "--scene" && has_value) {
            options.scene = arguments[++i];
        } else if (argument == "--seed" && has_value) {
            options.seed = read_whole(arguments[++i], 0);
        } else if (argument == "--frames" && has_value) {
            options.frames = read_whole(arguments[++i], 0);
        } else if (argument == "--dt" && has_value) {
            const std::optional<float> dt = ParseFiniteFloat(norv::String(arguments[++i].c_str()));
            if (!dt || !(*dt > 0))
                usage();
            options.dt = *dt;
        } else if (argument == "--script" && has_value) {
            options.script = read_level_script(arguments[++i]);
        } else if (argument == "--mana-points" && has_value) {
            options.mana_points = read_whole(arguments[++i], 0);
        } else if (argument == "--png-every" && i + 2 < arguments.size()) {
            options.png_every = read_whole(arguments[++i], 1);
            options.png_folder = arguments[++i];
        } else if (argument == "--until-end") {
            options.until_end = true;
        } else if (!numbered && !argument.starts_with("--")) {
            options.number = read_whole(argument, std::numeric_limits<int>::min());
            numbered = true;
        } else {
            usage();
        }
    }
    if (!numbered || options.scene.empty())
        usage();
    return options;
}

// Every picture asked for by now is loaded and realised. A picture that never
// realises (its file is broken) must not hold the run: the passes end once
// one realises nothing new.
void finish_loading()
{
    int pending = -1;
    for (;;) {
        norv::resource::ActiveMultithreadedLoader::wait_until_idle();
        const int left = norv::lib3d::realise_pending([] { return 0.0; }, std::numeric_limits<double>::infinity());
        if (left == 0 || left == pending)
            return;
        pending = left;
    }
}

// The level's partners away from the game screen, with the
// effects printed instead of played.
LevelServices tool_services(LevelPrinter& printer)
{
    LevelServices services = StandAloneLevelServices();
    services.play_effect = [](int) {};
    services.events = &printer;
    return services;
}

// A device that draws nothing, listed while the run has no other: with it
// the pictures learn their sizes as they load, so a tap finds a fish by its
// picture in every run.
class SizingDevice {
public:
    SizingDevice() { norv::lib3d::hard::Manager::add_hardware(&hardware_); }
    ~SizingDevice() { norv::lib3d::hard::Manager::remove_hardware(&hardware_); }
    SizingDevice(const SizingDevice&) = delete;
    SizingDevice& operator=(const SizingDevice&) = delete;

private:
    norv::lib3d::hard::recording::Hardware hardware_{"quobble-tool"};
};

class LevelRun {
public:
    explicit LevelRun(const Options& options) : options_(options)
    {
        if (options_.png_every > 0)
            frames_.emplace(options_.png_every, options_.png_folder);
        else
            sizing_.emplace();
        mouse_.set_window_size(Sizes::Instance().GetGameFieldHeight(), Sizes::Instance().GetGameFieldWidth());
        if (!norv::lib3d::node::load_scene_into(root_, norv::FilesystemString(options_.scene.c_str(), true)))
            throw norv::GluckBadResource(where, "load() failed", norv::FilesystemString(options_.scene.c_str(), true));
        if (frames_)
            frames_->Watch(root_);
    }

    ~LevelRun()
    {
        // The level goes before the scene it plays on.
        printer_.Mute();
        level_.reset();
        CurrentLevelProfile = nullptr;
        // The manager listens only while the input manager lives.
        CheatManager::Reset();
    }

    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // A fresh player of the run's own, with its mana points and level list,
    // chooses the level; the cheat codes print before the level hears them.
    void Start()
    {
        Player& player = PlayerManager::InstanceWithoutFiles().GetCurrentPlayer();
        player.SetPoints(options_.mana_points);
        CurrentLevelProfile = &player.GetLevels().GetLevelProfile(options_.number, options_.mode);
        PrintCheats(CheatManager::Instance().GetManaCode());
        PrintCheats(CheatManager::Instance().GetMapCode());
        level_ = Level::Load(tool_services(printer_));
        level_->Start(&root_);
    }

    void Play()
    {
        for (int frame = 1; frame <= options_.frames; ++frame) {
            printer_.SetFrame(frame);
            finish_loading();
            const auto [first, last] = options_.script.equal_range(frame);
            for (auto line = first; line != last; ++line) {
                if (!Run(line->second))
                    return;
            }
            norv::input::Manager::dispatch_events();
            level_->Update(options_.dt);
            if (frames_)
                frames_->AfterFrame(frame);
            if (options_.until_end && printer_.Ended())
                return;
        }
    }

private:
    void PrintCheats(CheatCode& code)
    {
        code.GetCallbacks().connect([this, &code] { printer_.PrintCheat(code.GetCode()); });
    }

    // False ends the run.
    bool Run(const LevelScriptLine& line)
    {
        using Verb = LevelScriptLine::Verb;
        switch (line.verb) {
        case Verb::Click:
            Click(line.x, line.y, line.handled);
            break;
        case Verb::Press:
        case Verb::Release:
            MoveTo(line.x, line.y);
            Button(line.verb == Verb::Press, false);
            break;
        case Verb::Text:
            for (const char16_t unit : line.text)
                norv::input::Manager::push_event(norv::input::Event("Keyboard", norv::WString(&unit, &unit + 1), 0.0));
            break;
        case Verb::TapChain:
            TapChain();
            break;
        case Verb::Dump:
            printer_.PrintState(*level_);
            break;
        case Verb::Quit:
            return false;
        }
        return true;
    }

    // The pointer over a window of the field's size: whole pixels, y down.
    void MoveTo(float x, float y)
    {
        const float height = Sizes::Instance().GetGameFieldHeight();
        mouse_.on_move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(height - y)));
    }

    void Button(bool down, bool handled)
    {
        norv::input::Event event("Mouse", "Left Button", down, 0.0);
        event.handled = handled;
        norv::input::Manager::push_event(event);
    }

    void Click(float x, float y, bool handled)
    {
        MoveTo(x, y);
        Button(true, false);
        Button(false, handled);
    }

    // Clicks the first shape of the longest chain that can be collected.
    void TapChain()
    {
        const ChainChoice chosen = ChooseChain(*level_);
        printer_.PrintTapChain(chosen.shape, chosen.length);
        if (chosen.shape != nullptr)
            Click(chosen.shape->GetPixelPosition().x, chosen.shape->GetPixelPosition().y, false);
    }

    const Options& options_;
    BackgroundReading reading_;
    norv::animate::Soul::Creator souls_;
    norv::lib3d::NodeTypes node_types_;
    // As the game registers them: the level's hints hold them.
    TutorialNodeTypes tutorial_node_types_;
    norv::lib3d::node::TextLibrary text_library_;
    // Pictures register with the devices as the scene makes them.
    norv::lib3d::hard::Manager::Creator devices_;
    std::optional<LevelFrames> frames_;
    std::optional<SizingDevice> sizing_;
    norv::input::Manager::Creator input_;
    norv::input::hard::windows::Mouse mouse_;
    norv::lib3d::node::RootNode root_{"root"};
    LevelPrinter printer_;
    std::unique_ptr<Level> level_;
};

} // namespace

int level_command(const Arguments& arguments)
{
    // The events are standard output's alone.
    norv::logs::write_to_standard_error();
    const Options options = read_options(arguments);
    norv::platform::srand15(static_cast<std::uint32_t>(options.seed));
    LevelRun run(options);
    run.Start();
    run.Play();
    return 0;
}

} // namespace quobble_tool
