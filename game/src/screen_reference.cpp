/*
 * Builds a screen from the XML document at its path. Each call parses the document anew into a
 * temporary ScreenDefinition, which then creates the Screen, and norv errors on the way leave as
 * GluckBadResource.
 */
#include "game/screen_reference.h"

#include "game/root.h"
#include "game/screen.h"
#include "game/screen_definition.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/factory.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace game {

std::unique_ptr<Screen> StaticResourceScreenReference::ConstructScreen(Root& root)
{
    ScreenDefinition definition(root.GetBackendFactory());
    try {
        // The screen's scene and camera files share one budget.
        const norv::lib3d::node::SceneLoad load;
        norv::xml::Root document(definition, "Screen");
        const auto stream = norv::xml::open_document(path_);
        norv::xml::StreamResource parser(stream.get(), path_);
        if (!parser.parse(document))
            throw norv::GluckBadResource("game::StaticResourceScreenReference::ConstructScreen", "load() failed",
                                         path_);
        return definition.CreateScreen(root);
    } catch (const norv::GluckBadResource&) {
        // Passed on unchanged, since it already names a resource, perhaps a nested file.
        throw;
    } catch (const norv::Gluck& gluck) {
        // Other errors, such as a missing root node, don't know the document, so its path is added
        // here.
        throw norv::GluckBadResource(gluck.get_where(), gluck.get_what(), path_);
    }
}

} // namespace game
