#pragma once
// A place resources come from, by name. Sources compose: a chain asks several
// in turn, decorators rewrite the name before asking the source they wrap.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/resource/resource.h"

namespace norv::resource {

// Told the entries of a folder, each as the folder's path + "/" + its name;
// answering false stops the listing.
class Lister {
public:
    virtual ~Lister() = default;
    virtual bool on_file(const FilesystemString& path) = 0;
    virtual bool on_folder(const FilesystemString& path) = 0;
};

class Source {
public:
    virtual ~Source() = default;
    // Reports a folder's entries; false when the source cannot list.
    virtual bool list(Lister& lister, const FilesystemString& folder) = 0;
    // Null when the source does not hold the name, never an exception for
    // that; a held resource that cannot be read throws GluckBadResource.
    virtual std::unique_ptr<Resource> open(const FilesystemString& name) = 0;
};

} // namespace norv::resource
