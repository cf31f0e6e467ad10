#pragma once
// Asks for the name below a folder first, then for the name as given.

#include "norv/resource/source_decorator.h"

namespace norv::resource {

class PrefixSource : public SourceDecorator {
public:
    // The prefix ends with "/" to name a folder ("%app_path%/").
    explicit PrefixSource(const FilesystemString& prefix) : prefix_(prefix) {}

    std::unique_ptr<Resource> open_within(const FilesystemString& name, int max_size) override;

private:
    FilesystemString prefix_;
};

} // namespace norv::resource
