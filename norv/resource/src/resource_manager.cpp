/*
 * Holds the one root source that open() asks. A Creator builds it through a factory and drops it
 * again when destroyed; while there is no root, open() answers null. list_folder does not go
 * through the root: it walks the platform's folder entries and hands each path to the lister.
 */
#include "norv/resource/resource_manager.h"

#include <string>

#include "norv/resource/file_source.h"
#include "platform/files.h"

namespace norv::resource {

namespace {

constinit std::unique_ptr<Source> root;

} // namespace

std::unique_ptr<Resource> open(const FilesystemString& name, int max_size)
{
    return root ? root->open_within(name, max_size) : nullptr;
}

Creator::Creator() : Creator(make_default_root) {}

Creator::Creator(const Factory& factory) : logs::Creator(String())
{
    // The old root goes before the factory runs, so the two never coexist, and a factory that
    // throws leaves no root.
    root.reset();
    root = factory();
}

Creator::~Creator()
{
    root.reset();
}

std::unique_ptr<Source> make_default_root()
{
    // The prefixed name is tried before the name as given.
    return wrap(make_prefix_source(FilesystemString("%app_path%/", true)), make_file_source());
}

std::unique_ptr<Source> make_file_source()
{
    return std::make_unique<FileSource>();
}

std::unique_ptr<PrefixSource> make_prefix_source(const FilesystemString& prefix)
{
    return std::make_unique<PrefixSource>(prefix);
}

} // namespace norv::resource

namespace norv {

namespace {

std::string text_of(const String& text)
{
    return std::string(text.data(), text.size());
}

} // namespace

bool list_folder(resource::Lister& lister, const FilesystemString& folder, const String& pattern)
{
    const auto entries = platform::list_folder(text_of(folder.get_text()), text_of(pattern));
    if (!entries)
        return false;
    for (const platform::FolderEntry& entry : *entries) {
        const String name(entry.name.data(), entry.name.data() + entry.name.size());
        // An empty folder gives bare names, since "/" + name would start at the file system root.
        const FilesystemString path = folder.get_text().empty() ? FilesystemString(name, folder.is_lower_case())
                                                                : folder + ("/" + name);
        // A lister that answers false ends the walk early, which still counts as success.
        if (!(entry.is_folder ? lister.on_folder(path) : lister.on_file(path)))
            break;
    }
    return true;
}

} // namespace norv
