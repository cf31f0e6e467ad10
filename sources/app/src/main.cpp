// The program's entry: one running copy per user, the game's application
// built, started on the definition that suits the desktop and run until its
// window closes, and the engine's failures shown to the player. The
// developer options in front of the command line make the run headless and
// repeatable (see developer_options.h and headless_game.h); "--help" prints
// the usage.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/report.h"
#include "norv/core/clock.h"
#include "norv/core/data_folder.h"
#include "norv/core/environment.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/core/path_macros.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/window.h"
#include "quobble/app/game_environment_provider.h"
#include "quobble/app/quobble_application.h"
#include "quobble/headless/developer_options.h"
#include "quobble/headless/headless_game.h"
#include "quobble/headless/run_log.h"
#include "quobble/profiles/profile_files.h"

namespace {

// The exit codes of the original design; a shell sees their low 8 bits (0, 1, 2).
constexpr int exit_normal = 2000000000;
constexpr int exit_bad_resource = 2000000001;
constexpr int exit_failure = 2000000002;

const char title[] = "Quobble";
// Below the data home: the players, the settings, the video settings and the
// crash dumps, all in one place.
const char data_folder[] = "Tervane/Quobble";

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

// Initialises the game on the definition the desktop's shape picks, which
// the application placed its window for as it was made; answers the
// definition's name. The random generator starts from seed, if any.
std::string start(QuobbleApplication& application, std::optional<std::uint32_t> seed = std::nullopt)
{
    const norv::FilesystemString definition = PickGameDefinition();
    application.Initialize(definition, seed);
    return text(definition.get_text());
}

// The log's first line says where the player's files are; the application
// takes the log over.
void start_log()
{
    const norv::logs::Creator log{norv::String(title)};
    norv::logs::log() << "Quobble: player data in " << ProfileFolder().get_text() << "\n";
}

int run(const std::string& command_line)
{
    start_log();
    QuobbleApplication application(title, norv::String(command_line.c_str()), true);
    start(application);
    norv::logs::log() << "Quobble: main loop started\n";
    application.run();
    return exit_normal;
}

// Standard output holds only the run's lines; the log and the framework's
// reports go to standard error.
int run_headless(const DeveloperOptions& options, headless::Script script, HeadlessGame*& game, RunLog& log)
{
    norv::use_fake_clock();
    start_log();
    auto application = std::make_unique<HeadlessGame>(options, std::move(script), title, log);
    game = application.get();
    const std::string definition = start(*application, options.seed);
    application->ReportScreen();
    RunLog::PrintLine("start", definition + " " + std::to_string(application->GetWindowWidth()) + " " +
                           std::to_string(application->GetWindowHeight()));
    application->run();
    const int failure = application->GetFailure();
    application.reset();
    return failure != 0 ? failure : exit_normal;
}

// Catches the engine's failures and shows them, with the failure's code.
template <class Run>
int guarded(const std::string& command_line, Run run)
{
    try {
        return run();
    } catch (const norv::GluckBadResource& gluck) {
        report(command_line, "catch( const GluckBadResource & gluck )", gluck, &gluck.get_resource().get_text());
        return exit_bad_resource;
    } catch (const norv::Gluck& gluck) {
        report(command_line, "catch( const Gluck & gluck )", gluck, nullptr);
        return exit_failure;
    }
}

} // namespace

int main(int argc, char** argv)
{
    DeveloperOptions options;
    std::string error;
    if (!ReadDeveloperOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "quobble: %s\n", error.c_str());
        RunLog::PrintLine("exit", std::to_string(exit_failure));
        return exit_failure;
    }
    if (options.AsksForHelp()) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Standard output is the headless run's.
    norv::logs::write_to_standard_error();
    norv::set_data_folder(data_folder);
    if (!options.app_path.empty())
        norv::PathMacros::set_app_folder(norv::String(options.app_path.c_str()));
    if (options.desktop_width > 0)
        norv::platform::override_desktop_size(options.desktop_width, options.desktop_height);
    norv::Environment::instance().set_provider(new GameEnvironmentProvider);

    if (options.IsHeadless()) {
        // The script is read before a window opens; its lines reach the game
        // through the slot.
        HeadlessGame* game = nullptr;
        headless::Script script;
        try {
            if (!options.script.empty())
                script = HeadlessGame::ReadScript(options.script, game);
        } catch (const norv::Gluck& gluck) {
            std::fprintf(stderr, "quobble: %s\n", text(gluck.get_what()).c_str());
            RunLog::PrintLine("exit", std::to_string(exit_failure));
            return exit_failure;
        }
        // A developer's run: it claims no single instance, so runs go side by side.
        game::SetReportSink([](const char* message, const char*, int) { std::fprintf(stderr, "report: %s\n", message); });
        RunLog log;
        const int code = guarded(options.command_line,
                                 [&] { return run_headless(options, std::move(script), game, log); });
        RunLog::PrintLine("exit", std::to_string(code));
        return code;
    }
    const norv::platform::InstanceClaim instance("norv::WindowsCreator", title);
    if (!instance.is_first())
        return 0;
    return guarded(options.command_line, [&] { return run(options.command_line); });
}
