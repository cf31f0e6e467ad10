#pragma once
// Asks for "<locale>/<name>" first, then for the name as given, so a
// localised copy in a folder named after the locale wins over the common one.
// The locale is asked of norv::Environment on every open.

#include "norv/resource/source_decorator.h"

namespace norv::resource {

class LocaleSource : public SourceDecorator {
public:
    // While this thread is asking for the locale (a provider may read its
    // answer from a resource), locale sources answer from the bare name.
    std::unique_ptr<Resource> open_within(const FilesystemString& name, int max_size) override;
};

} // namespace norv::resource
