// The program's entry. For now it starts the engine's base services and the
// game's content, reports where the game finds its content and keeps the
// player's data, and ends.

#include <cstdio>

#include "norv/core/environment.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/resource/resource_manager.h"
#include "quobble/game_environment_provider.h"
#include "quobble/resource_configuration.h"

namespace {

// The exit codes of the original design; a shell sees their low 8 bits (0, 1, 2).
constexpr int exit_normal = 2000000000;
constexpr int exit_bad_resource = 2000000001;
constexpr int exit_failure = 2000000002;

void report(const char* caption, const norv::Gluck& gluck, const norv::FilesystemString* resource)
{
    std::fprintf(stderr, "%s\nIn: %.*s\nDescription: %.*s\n", caption, static_cast<int>(gluck.get_where().size()),
                 gluck.get_where().data(), static_cast<int>(gluck.get_what().size()), gluck.get_what().data());
    if (resource != nullptr) {
        const norv::String& name = resource->get_text();
        std::fprintf(stderr, "Resource: %.*s\n", static_cast<int>(name.size()), name.data());
    }
}

void start()
{
    using norv::logs::log;
    norv::Environment& environment = norv::Environment::instance();
    environment.set_provider(new GameEnvironmentProvider);
    norv::logs::Creator logs("Quobble");
    norv::resource::Creator resources(ResourceConfiguration);
    log() << "Quobble: log, path macros, environment and resources started\n";
    log() << "Program folder: " << norv::FilesystemString("%app_path%", true).get_text() << "\n";
    log() << "Player data folder: " << norv::FilesystemString("%local_appdata%/Tervane/Quobble/", true).get_text()
          << "\n";
    log() << "Locale folder: \"" << environment.get_locale() << "\"; wide screen: "
          << (environment.is_wide_screen() ? "yes" : "no") << "\n";
}

} // namespace

int main()
{
    try {
        start();
        return exit_normal;
    } catch (const norv::GluckBadResource& gluck) {
        report("catch( const GluckBadResource & gluck )", gluck, &gluck.get_resource());
        return exit_bad_resource;
    } catch (const norv::Gluck& gluck) {
        report("catch( const Gluck & gluck )", gluck, nullptr);
        return exit_failure;
    }
}
