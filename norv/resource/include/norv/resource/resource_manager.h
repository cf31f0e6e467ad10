#pragma once
// The process-wide root source through which content is opened by name, and
// the creator that builds it from a factory. The root is replaced only while
// no other thread opens resources (the creator chain is built before the
// loader thread starts and destroyed after it stops).

#include <functional>
#include <memory>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/log.h"
#include "norv/resource/prefix_source.h"
#include "norv/resource/source.h"

namespace norv::resource {

using Factory = std::function<std::unique_ptr<Source>()>;

// The root's answer; null when no source holds the name, and while no root
// exists. A resource of more than max_size bytes is refused (Source::open_within).
std::unique_ptr<Resource> open(const FilesystemString& name, int max_size = max_resource_bytes);

// A member of the creator chain; the last one built wins. When it is the
// most-derived class it builds its log creator with an empty name.
class Creator : public virtual logs::Creator {
public:
    // Plain files below the program's folder (make_default_root).
    Creator();
    // Deletes the current root, then makes the new one with the factory.
    explicit Creator(const Factory& factory);
    // Deletes the root.
    ~Creator();
    Creator(const Creator&) = delete;
    Creator& operator=(const Creator&) = delete;
};

// A prefix source "%app_path%/" over a file source.
std::unique_ptr<Source> make_default_root();
std::unique_ptr<Source> make_file_source();
std::unique_ptr<PrefixSource> make_prefix_source(const FilesystemString& prefix);

} // namespace norv::resource

namespace norv {

// Tells the lister each entry of the folder whose name matches the pattern
// ("*" for all), as folder + "/" + name (the bare name for the empty folder,
// which is the working folder), until it answers false. False only when the
// folder cannot be read.
bool list_folder(resource::Lister& lister, const FilesystemString& folder, const String& pattern);

} // namespace norv
