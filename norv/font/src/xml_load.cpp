#include "xml_load.h"

#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace norv::font {

bool parse_document(resource::Resource& stream, xml::Object& target, const char* root_name)
{
    stream.set_position(0);
    // Without a name the reader's own failures are plain norv::Gluck, told
    // apart from the nested loads' norv::GluckBadResource.
    xml::StreamResource parser(&stream);
    xml::Root root(target, root_name);
    try {
        return parser.parse(root);
    } catch (const GluckBadResource&) {
        throw;
    } catch (const Gluck& failure) {
        log_wrapped(failure);
        return false;
    }
}

} // namespace norv::font
