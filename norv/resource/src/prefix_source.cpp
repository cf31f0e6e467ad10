/*
 * With prefix "a/", the name "b" is tried as "a/b" first, then as "b".
 */
#include "norv/resource/prefix_source.h"

namespace norv::resource {

std::unique_ptr<Resource> PrefixSource::open_within(const FilesystemString& name, int max_size)
{
    if (auto prefixed = open_inner(prefix_ + name.get_text(), max_size))
        return prefixed;
    return open_inner(name, max_size);
}

} // namespace norv::resource
