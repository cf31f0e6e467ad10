// The program's entry: one running copy per user, the game's application
// built and run until its window closes, and the engine's failures shown to
// the player.

#include <string>

#include "norv/core/environment.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "quobble/game_environment_provider.h"
#include "quobble/quobble_application.h"

namespace {

// The exit codes of the original design; a shell sees their low 8 bits (0, 1, 2).
constexpr int exit_normal = 2000000000;
constexpr int exit_bad_resource = 2000000001;
constexpr int exit_failure = 2000000002;

const char title[] = "Quobble";
// The game's pointer, a scene the application keeps under the mouse.
const char cursor_scene[] = "data/cursor/pointer";

std::string text(const norv::String& s)
{
    return std::string(s.data(), s.size());
}

// A start from the launcher ("Starter") fails silently.
void report(const std::string& command_line, const char* caption, const norv::Gluck& gluck,
            const norv::String* resource)
{
    if (command_line == "Starter")
        return;
    std::string lines = "In: " + text(gluck.get_where()) + "\nDescription: " + text(gluck.get_what()) + "\n";
    if (resource != nullptr)
        lines += "Resource: " + text(*resource) + "\n";
    norv::platform::message_box(caption, lines, norv::platform::MessageBoxButtons::ok,
                                norv::platform::MessageBoxIcon::none);
}

int run(const std::string& command_line)
{
    QuobbleApplication application(title, norv::String(command_line.c_str()));
    application.change_cursor(norv::FilesystemString(cursor_scene, true), false);
    norv::logs::log() << "Quobble: main loop started; player data in "
                      << norv::FilesystemString("%local_appdata%/Tervane/Quobble/", true).get_text() << "\n";
    application.run();
    return exit_normal;
}

} // namespace

int main(int argc, char** argv)
{
    std::string command_line;
    for (int i = 1; i < argc; ++i)
        command_line += (i > 1 ? " " : "") + std::string(argv[i]);

    norv::Environment::instance().set_provider(new GameEnvironmentProvider);
    const norv::platform::InstanceClaim instance("norv::WindowsCreator", title);
    if (!instance.is_first())
        return 0;
    try {
        return run(command_line);
    } catch (const norv::GluckBadResource& gluck) {
        report(command_line, "catch( const GluckBadResource & gluck )", gluck, &gluck.get_resource().get_text());
        return exit_bad_resource;
    } catch (const norv::Gluck& gluck) {
        report(command_line, "catch( const Gluck & gluck )", gluck, nullptr);
        return exit_failure;
    }
}
