#include "norv/resource/source_chain.h"

namespace norv::resource {

bool SourceChain::list(Lister&, const FilesystemString&)
{
    return false;
}

std::unique_ptr<Resource> SourceChain::open(const FilesystemString& name)
{
    for (const auto& source : sources_) {
        if (auto found = source->open(name))
            return found;
    }
    return nullptr;
}

} // namespace norv::resource
