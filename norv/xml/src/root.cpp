/*
 * Hands the element with the expected name to the target object and fails a document lacking it.
 */
#include "norv/xml/root.h"

#include "norv/xml/stream_resource.h"

namespace norv::xml {

bool Root::OnNode(StreamResourceImpl& parser, const String& name)
{
    if (name != root_name_)
        return false;
    seen_ = true;
    return parser.ParseObject(target_);
}

bool Root::OnEndNode(StreamResourceImpl&)
{
    return seen_;
}

} // namespace norv::xml
