/*
 * Asks the sources in order and answers the first resource found; listing is not supported.
 */
#include "norv/resource/source_chain.h"

namespace norv::resource {

bool SourceChain::list(Lister&, const FilesystemString&)
{
    return false;
}

std::unique_ptr<Resource> SourceChain::open(const FilesystemString& name)
{
    return open_within(name, max_resource_bytes);
}

std::unique_ptr<Resource> SourceChain::open_within(const FilesystemString& name, int max_size)
{
    for (const auto& source : sources_) {
        // Only null moves on to the next source: an exception ends the search.
        if (auto found = source->open_within(name, max_size))
            return found;
    }
    return nullptr;
}

} // namespace norv::resource
