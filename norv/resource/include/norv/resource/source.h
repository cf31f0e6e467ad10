#pragma once
// A place resources come from, by name. Sources compose: a chain asks several
// in turn, decorators rewrite the name before asking the source they wrap.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/resource/resource.h"

namespace norv::resource {

// The most any resource may hold when its reader states no smaller bound:
// above every content file, far below what would strain the game's memory.
inline constexpr int max_resource_bytes = 64 * 1024 * 1024;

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
    // As open, but a held resource of more than max_size bytes throws
    // GluckBadResource naming it. A source that reads a resource whole when
    // it is opened checks the size it states before reading a byte.
    virtual std::unique_ptr<Resource> open_within(const FilesystemString& name, int max_size);
};

// The refusal of a resource larger than its reader takes.
[[noreturn]] void refuse_size(const FilesystemString& name, int max_size);

} // namespace norv::resource
