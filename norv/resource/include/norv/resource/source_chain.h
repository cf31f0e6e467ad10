#pragma once
// Asks its sources in the order they were added; the first that holds the
// name answers and later ones are not asked.

#include <list>
#include <memory>

#include "norv/resource/source.h"

namespace norv::resource {

class SourceChain : public Source {
public:
    void add(std::unique_ptr<Source> source) { sources_.push_back(std::move(source)); }

    // A chain cannot list.
    bool list(Lister& lister, const FilesystemString& folder) override;
    std::unique_ptr<Resource> open(const FilesystemString& name) override;
    std::unique_ptr<Resource> open_within(const FilesystemString& name, int max_size) override;

private:
    std::list<std::unique_ptr<Source>> sources_;
};

} // namespace norv::resource
