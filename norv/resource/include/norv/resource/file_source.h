#pragma once
// Plain files: a name is a path, relative to the working folder unless it is
// absolute.

#include "norv/resource/source.h"

namespace norv::resource {

class FileSource : public Source {
public:
    bool list(Lister& lister, const FilesystemString& folder) override;
    std::unique_ptr<Resource> open(const FilesystemString& name) override;
};

} // namespace norv::resource
