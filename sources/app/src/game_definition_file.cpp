/*
 * Parses the game definition's XML straight into a GameDefinition and sorts the failures. Parse
 * answers false when the file itself is at fault, which ReadGameDefinition turns into one
 * exception naming it.
 */
#include "quobble/app/game_definition_file.h"

#include "game/game_definition.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace {

// False when the file cannot be opened or does not parse.
bool Parse(game::GameDefinition& definition, const norv::FilesystemString& path)
{
    const auto stream = norv::resource::open(path);
    if (stream == nullptr)
        return false;
    norv::xml::Root document(definition, "Game");
    norv::xml::StreamResource parser(stream.get(), path);
    try {
        return parser.parse(document);
    } catch (const norv::GluckBadResource& failure) {
        // A failure naming another resource, such as a screen's file, goes on unchanged so that
        // the player is told the right name.
        if (failure.get_resource().get_text() != path.get_text())
            throw;
        // Logged here because the exception thrown later carries only a general message and the
        // path.
        norv::log_wrapped(failure);
        return false;
    } catch (const norv::Gluck& failure) {
        norv::log_wrapped(failure);
        return false;
    }
}

} // namespace

void ReadGameDefinition(game::GameDefinition& definition, const norv::FilesystemString& path)
{
    if (!Parse(definition, path))
        throw norv::GluckBadResource("QuobbleApplication::Initialize", "Failed to load root game resource", path);
}
