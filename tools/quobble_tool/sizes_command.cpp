// The sizes the game lays itself out by, read as the game reads them, and
// the field's offset in the window the game would open on a given desktop.

#include "sizes_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "game/game_definition.h"
#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/core/number_format.h"
#include "quobble/app/game_definition_file.h"
#include "quobble/app/game_environment_provider.h"
#include "quobble/kit/number_text.h"
#include "quobble/kit/sizes.h"

namespace quobble_tool {

namespace {

[[noreturn]] void usage()
{
    throw norv::Gluck("quobble_tool::sizes_command", "usage: sizes [--desktop WxH]");
}

int read_side(const std::string& text)
{
    const std::optional<int> side = ParseWholeInt(norv::String(text.c_str()));
    if (!side || *side <= 0)
        usage();
    return *side;
}

// Without --desktop the provider asks the platform.
void read_desktop(const Arguments& arguments)
{
    if (arguments.empty())
        return;
    if (arguments.size() != 2 || arguments[0] != "--desktop")
        usage();
    const std::string& size = arguments[1];
    const std::size_t x = size.find('x');
    if (x == std::string::npos)
        usage();
    auto* provider = new GameEnvironmentProvider;
    norv::Environment::instance().set_provider(provider);
    provider->SetDesktopSize(read_side(size.substr(0, x)), read_side(size.substr(x + 1)));
}

// "%g" in the "C" locale.
std::string number(float value)
{
    char text[norv::convert::number_buffer_size];
    norv::convert::format_float(text, value);
    return text;
}

void print(const char* label, float first)
{
    std::printf("%s %s\n", label, number(first).c_str());
}

void print(const char* label, float first, float second)
{
    std::printf("%s %s %s\n", label, number(first).c_str(), number(second).c_str());
}

} // namespace

int sizes_command(const Arguments& arguments)
{
    read_desktop(arguments);
    const Sizes& sizes = Sizes::Instance();
    // The definition's loading scene is made with it, and scene nodes need
    // the animation registry.
    const norv::animate::Soul::Creator souls;
    game::GameDefinition definition;
    ReadGameDefinition(definition, PickGameDefinition());
    print("scale", sizes.GetScale());
    print("vertical-offset", sizes.GetVerticalOffset());
    print("field-offset-x", sizes.GetFieldOffsetXSetting());
    print("screen", sizes.GetGameScreenWidth(), sizes.GetGameScreenHeight());
    print("field", sizes.GetGameFieldWidth(), sizes.GetGameFieldHeight());
    print("background", sizes.GetBackgroundCoefficient());
    print("offset-x", sizes.GetFieldOffsetX(definition.GetWindowWidth()));
    return 0;
}

} // namespace quobble_tool
