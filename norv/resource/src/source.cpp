/*
 * Supplies the default size limit on top of a source's own open(), and the exception for resources
 * that exceed it.
 */
#include "norv/resource/source.h"

#include "norv/core/gluck.h"

namespace norv::resource {

std::unique_ptr<Resource> Source::open_within(const FilesystemString& name, int max_size)
{
    auto resource = open(name);
    // Exactly max_size bytes still pass; a missing resource stays null.
    if (resource && resource->get_size() > max_size)
        refuse_size(name, max_size);
    return resource;
}

void refuse_size(const FilesystemString& name, int max_size)
{
    throw GluckBadResource("norv::resource::Source::open_within",
                           String::format("the resource is larger than %d bytes", max_size), name);
}

} // namespace norv::resource
