/*
 * Opens names as file paths directly and lists folders through the platform, without a pattern
 * filter.
 */
#include "norv/resource/file_source.h"

#include "norv/resource/file_resource.h"
#include "norv/resource/resource_manager.h"

namespace norv::resource {

bool FileSource::list(Lister& lister, const FilesystemString& folder)
{
    return list_folder(lister, folder, "*");
}

std::unique_ptr<Resource> FileSource::open(const FilesystemString& name)
{
    auto file = std::make_unique<FileResource>(name);
    // An invalid file becomes null, which callers take as not found.
    if (!file->is_valid())
        return nullptr;
    return file;
}

} // namespace norv::resource
