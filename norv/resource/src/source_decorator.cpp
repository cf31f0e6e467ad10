/*
 * Base for sources that change a lookup and pass it to an inner source through open_inner. Listing
 * always answers false.
 */
#include "norv/resource/source_decorator.h"

namespace norv::resource {

bool SourceDecorator::list(Lister&, const FilesystemString&)
{
    return false;
}

std::unique_ptr<Resource> SourceDecorator::open(const FilesystemString& name)
{
    return open_within(name, max_resource_bytes);
}

std::unique_ptr<Resource> SourceDecorator::open_inner(const FilesystemString& name, int max_size) const
{
    // Without an inner source every name counts as missing.
    return inner_ ? inner_->open_within(name, max_size) : nullptr;
}

std::unique_ptr<Source> wrap(std::unique_ptr<SourceDecorator> decorator, std::unique_ptr<Source> inner)
{
    // The decorator must not be null; it takes over inner.
    decorator->set_inner(std::move(inner));
    return decorator;
}

} // namespace norv::resource
