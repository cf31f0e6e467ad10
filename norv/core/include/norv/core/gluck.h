#pragma once
// The exceptions of the whole program. Building one never touches the log, so
// they may be thrown before the log exists.

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"

namespace norv {

class Gluck {
public:
    // where: the throwing function's qualified name; what: the description.
    Gluck(const String& where, const String& what) : what_(what), where_(where) {}
    virtual ~Gluck() = default;

    const String& get_where() const { return where_; }
    const String& get_what() const { return what_; }

private:
    String what_;
    String where_;
};

// A resource that failed to load.
class GluckBadResource : public Gluck {
public:
    GluckBadResource(const String& where, const String& what, const FilesystemString& resource)
        : Gluck(where, what), resource_(resource)
    {
    }

    const FilesystemString& get_resource() const { return resource_; }

private:
    FilesystemString resource_;
};

} // namespace norv
