/*
 * Reads the "Path" attribute of a resource element; any other attribute is refused.
 */
#include "game/resource_path_loader.h"

#include "norv/xml/stream_resource.h"

namespace game {

bool ResourcePathLoader::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name,
                                     const norv::String& value)
{
    if (name != "Path")
        return false;
    path_ = norv::FilesystemString(value, true);
    return true;
}

bool ParseResourcePath(norv::xml::StreamResourceImpl& parser, norv::FilesystemString& path)
{
    ResourcePathLoader loader;
    if (!parser.ParseObject(loader))
        return false;
    // Assigned only after a successful parse, so a failure leaves the caller's path as it was.
    path = loader.GetPath();
    return true;
}

} // namespace game
