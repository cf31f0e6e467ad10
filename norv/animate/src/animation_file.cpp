/*
 * Loads an animation by resource name: opens the document, parses its "Animation" root into a
 * local value and returns that. A stream that does not open, a refused document and a reader error
 * all surface as GluckBadResource with the name.
 */
#include "norv/animate/animation_file.h"

#include <memory>

#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace norv::animate {

Animation load_animation(const FilesystemString& name)
{
    constexpr const char* where = "norv::animate::load_animation";
    const std::unique_ptr<resource::Resource> stream = xml::open_document(name);
    if (stream == nullptr)
        throw GluckBadResource(where, "load() failed", name);
    Animation animation;
    xml::StreamResource parser(stream.get());
    xml::Root root(animation, "Animation");
    bool loaded;
    try {
        loaded = parser.parse(root);
    } catch (const GluckBadResource&) {
        // Already a resource error, so it passes unchanged; this handler must stay ahead of the
        // general one, which would wrap it again.
        throw;
    } catch (const Gluck& gluck) {
        // Malformed XML: the reader's message, with the resource's name.
        log_wrapped(gluck);
        throw GluckBadResource(where, gluck.get_what(), name);
    }
    if (!loaded)
        throw GluckBadResource(where, "load() failed", name);
    return animation;
}

} // namespace norv::animate
