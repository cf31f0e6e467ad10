#pragma once
// A source that asks another one, which it owns, with rewritten names. A
// decorator implements open_within, so the size its caller takes reaches the
// source that reads.

#include <memory>

#include "norv/resource/source.h"

namespace norv::resource {

class SourceDecorator : public Source {
public:
    // Decorators cannot list.
    bool list(Lister& lister, const FilesystemString& folder) override;
    std::unique_ptr<Resource> open(const FilesystemString& name) final;

    // Deletes the source asked until now.
    void set_inner(std::unique_ptr<Source> inner) { inner_ = std::move(inner); }

protected:
    // Null while no inner source is set.
    std::unique_ptr<Resource> open_inner(const FilesystemString& name, int max_size) const;

private:
    std::unique_ptr<Source> inner_;
};

// Gives the decorator its inner source and answers the decorator, as
// factories compose sources: wrap(make_prefix_source(...), make_file_source()).
std::unique_ptr<Source> wrap(std::unique_ptr<SourceDecorator> decorator, std::unique_ptr<Source> inner);

} // namespace norv::resource
