#pragma once
// A "Resource" element: its "Path" attribute, normalised, and nothing else.

#include "norv/core/filesystem_string.h"
#include "norv/xml/object.h"

namespace game {

class ResourcePathLoader : public norv::xml::ObjectANSI {
public:
    const norv::FilesystemString& GetPath() const { return path_; }

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;

private:
    norv::FilesystemString path_{norv::String(), true};
};

// Reads a "Resource" element; false when it does not load.
bool ParseResourcePath(norv::xml::StreamResourceImpl& parser, norv::FilesystemString& path);

} // namespace game
