#pragma once
// Opens an XML document by name through the resource manager: an entry larger
// than a document may be is refused before a byte of it is read.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/limits.h"

namespace norv::xml {

inline std::unique_ptr<resource::Resource> open_document(const FilesystemString& name)
{
    return resource::open(name, max_document_bytes);
}

} // namespace norv::xml
