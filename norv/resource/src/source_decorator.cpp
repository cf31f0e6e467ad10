#include "norv/resource/source_decorator.h"

namespace norv::resource {

bool SourceDecorator::list(Lister&, const FilesystemString&)
{
    return false;
}

std::unique_ptr<Resource> SourceDecorator::open_inner(const FilesystemString& name) const
{
    return inner_ ? inner_->open(name) : nullptr;
}

std::unique_ptr<Source> wrap(std::unique_ptr<SourceDecorator> decorator, std::unique_ptr<Source> inner)
{
    decorator->set_inner(std::move(inner));
    return decorator;
}

} // namespace norv::resource
