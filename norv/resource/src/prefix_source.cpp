#include "norv/resource/prefix_source.h"

namespace norv::resource {

std::unique_ptr<Resource> PrefixSource::open(const FilesystemString& name)
{
    if (auto prefixed = open_inner(prefix_ + name.get_text()))
        return prefixed;
    return open_inner(name);
}

} // namespace norv::resource
