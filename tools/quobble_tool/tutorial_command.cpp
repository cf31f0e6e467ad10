// A tutorial script run without a level: the checks' turns and level facts
// come from the script's lines, and every step of the script is printed.

#include "tutorial_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/application/node_types.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text_library.h"
#include "quobble/play/turn_tracker.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/tutorial/tutorial.h"
#include "quobble/tutorial/tutorial_node_types.h"
#include "tutorial_script.h"

namespace quobble_tool {

namespace {

const char where[] = "quobble_tool::tutorial_command";

// script stays empty when --script is absent; the tutorial is then loaded with no lines to run.
struct Options {
    std::string name;
    std::optional<std::string> script;
};

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: tutorial NAME [--script FILE]");
}

Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A second --script fails this test and, as it starts with "--", the next one too, so it
        // ends in the usage error, as do a second name and an empty argument.
        if (arguments[i] == "--script" && i + 1 < arguments.size() && !options.script)
            options.script = arguments[++i];
        else if (options.name.empty() && !arguments[i].starts_with("--") && !arguments[i].empty())
            options.name = arguments[i];
        else
            usage();
    }
    if (options.name.empty())
        usage();
    return options;
}

void print_line(const std::string& line)
{
    std::printf("%s\n", line.c_str());
}

std::string number(double value)
{
    char buffer[32];
    // %g gives up to six significant digits and drops trailing zeros: 12.5 prints as "12.5" and
    // 100 as "100".
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

// The callbacks capture nothing, so they stay valid after this function returns. Each prints one
// line.
TutorialWatch printing_watch()
{
    TutorialWatch watch;
    watch.shown = [](int index, const norv::String& scene) {
        print_line("shown " + std::to_string(index) + " " + std::string(scene.begin(), scene.end()));
    };
    watch.blocker = [](float x, float y, float width, float height) {
        print_line("blocker " + number(x) + " " + number(y) + " " + number(width) + " " + number(height));
    };
    watch.hidden = [](int index) { print_line("hidden " + std::to_string(index)); };
    // A negative index is printed as the end of the script's steps.
    watch.current = [](int index) { print_line(index < 0 ? "current end" : "current " + std::to_string(index)); };
    watch.finished = [] { print_line("finished"); };
    return watch;
}

// The turn tracker of no level that the check describes.
void check(Tutorial& tutorial, const TutorialCheck& values)
{
    // A new tracker for each check keeps one check's turns and removed shapes out of the next.
    TurnTracker turns(nullptr);
    for (int turn = 0; turn < values.turns; ++turn)
        turns.EndTurn();
    // Taken after the EndTurn calls, so that the values go into the turn that is current when
    // CheckConditions looks.
    TurnRecord& record = turns.GetCurrent();
    record.monsters_collected = values.stars;
    record.monsters_born = values.born;
    record.bombs_exploded = values.bombs;
    // A colour needs an entry to sit in, so a colour given with removed=0 still makes one entry.
    // With removed=3 and colour=2 three are made, with colours 2, -1 and -1.
    const int entries = values.removed == 0 && values.has_colour ? 1 : values.removed;
    for (int entry = 0; entry < entries; ++entry) {
        RemovedShapeEntry removed;
        removed.colour_index = entry == 0 ? values.colour : -1;
        record.removed_shapes.push_back(removed);
    }
    tutorial.CheckConditions(turns, {values.finished, values.energy != 0, values.mana});
}

void run(Tutorial& tutorial, const std::vector<TutorialScriptLine>& script)
{
    using Verb = TutorialScriptLine::Verb;
    // The points start at 0, so that a run does not depend on what the player had before; later
    // "points" lines set them outright rather than adding.
    Player& player = PlayerManager::InstanceWithoutFiles().GetCurrentPlayer();
    player.SetPoints(0);
    for (const TutorialScriptLine& line : script) {
        switch (line.verb) {
        case Verb::Clock:
            tutorial.SetClock(line.seconds);
            break;
        case Verb::Check:
            check(tutorial, line.check);
            break;
        case Verb::Event:
            tutorial.OnEvent(line.event);
            break;
        case Verb::Points:
            player.SetPoints(line.points);
            break;
        case Verb::Click:
            // A click while the blocker is disabled does nothing, and the script goes on with its
            // next line.
            if (tutorial.GetBlocker().IsEnabled())
                tutorial.GetBlocker().GetButtonImpl().Click.emit(&tutorial.GetBlocker());
            break;
        }
    }
}

} // namespace

// Sets up what a tutorial is loaded against, loads it and runs the script over it. The order of
// the locals matters: they are destroyed in reverse, so the tutorial goes before the controls and
// root it was loaded with, and those before the node types and managers.
int tutorial_command(const Arguments& arguments)
{
    // Log lines go to standard error, which leaves standard output to the printed steps.
    norv::logs::write_to_standard_error();
    const Options options = read_options(arguments);
    // A script line that does not read stops the run before anything loads.
    const std::vector<TutorialScriptLine> script =
        options.script ? read_tutorial_script(*options.script) : std::vector<TutorialScriptLine>();
    const norv::animate::Soul::Creator souls;
    // The hint scenes' sprites ask the device manager for their pictures.
    const norv::lib3d::hard::Manager::Creator devices;
    const norv::lib3d::NodeTypes node_types;
    const norv::lib3d::node::TextLibrary text_library;
    const TutorialNodeTypes tutorial_types;
    norv::lib3d::node::RootNode root("root");
    game::controls::ControlCollection controls;
    std::unique_ptr<Tutorial> tutorial = Tutorial::Load(norv::String(options.name.c_str()), &root, controls);
    // A missing tutorial is a result to print, not a failure, so the status is still 0.
    if (tutorial == nullptr) {
        print_line("no tutorial");
        return 0;
    }
    // Attached before the first script line runs, so that the steps the lines cause are printed.
    tutorial->SetWatch(printing_watch());
    run(*tutorial, script);
    // Pushes the printed steps out before the locals are destroyed.
    std::fflush(stdout);
    return 0;
}

} // namespace quobble_tool
