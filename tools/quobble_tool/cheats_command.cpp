// Typed text fed to the cheat codes through the input manager, as the
// keyboard feeds the game.

#include "cheats_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/input/event.h"
#include "norv/input/manager.h"
#include "quobble/kit/cheat_manager.h"

namespace quobble_tool {

namespace {

[[noreturn]] void usage()
{
    throw norv::Gluck("quobble_tool::cheats_command", "usage: cheats [--code TEXT]... TYPED");
}

struct Options {
    std::vector<std::string> codes;
    // Optional, so that an empty argument still counts as typed text and differs from none at all.
    std::optional<std::string> typed;
};

Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--code" && i + 1 < arguments.size())
            options.codes.push_back(arguments[++i]);
        else if (!options.typed)
            options.typed = arguments[i];
        else
            usage();
    }
    if (!options.typed)
        usage();
    return options;
}

} // namespace

int cheats_command(const Arguments& arguments)
{
    const Options options = read_options(arguments);
    norv::WString typed;
    if (!norv::converter::convert(norv::String(options.typed->c_str()), &typed))
        usage();

    // Created before the cheat manager is first used, and as a local it is destroyed only on
    // return, after the Reset() below.
    const norv::input::Manager::Creator input;
    CheatManager& cheats = CheatManager::Instance();
    // The callbacks hold this by reference and print its value at the moment they run. If "abc"
    // fires on its last letter, typing "xabc" prints "cheat 3 abc", counting from 0.
    std::size_t at = 0;
    const auto print_when_typed = [&at](CheatCode& code) {
        code.GetCallbacks().connect([&at, &code] {
            std::printf("cheat %zu %.*s\n", at, static_cast<int>(code.GetCode().size()), code.GetCode().data());
        });
    };
    print_when_typed(cheats.GetManaCode());
    print_when_typed(cheats.GetMapCode());
    for (const std::string& code : options.codes)
        print_when_typed(cheats.AddCheat(std::make_unique<CheatCode>(norv::String(code.c_str()))));

    for (at = 0; at < typed.size(); ++at) {
        const char16_t unit = typed[at];
        // Each unit is dispatched before the next is pushed, so a callback sees the index of the
        // unit that completed its code. Dispatching after the loop would print the text's length
        // for every cheat.
        norv::input::Manager::push_event(norv::input::Event("Keyboard", norv::WString(&unit, &unit + 1), 0));
        norv::input::Manager::dispatch_events();
    }
    // The manager listens only while the input manager lives.
    CheatManager::Reset();
    return 0;
}

} // namespace quobble_tool
