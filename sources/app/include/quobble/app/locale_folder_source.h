#pragma once
// The game's locale decorator: asks its source for the locale folder's copy of
// a name first ("de/data/strings.xml"), then for the name itself.

#include "norv/core/filesystem_string.h"
#include "norv/core/lock.h"
#include "norv/resource/source_decorator.h"

class LocaleFolderSource : public norv::resource::SourceDecorator {
public:
    std::unique_ptr<norv::resource::Resource> open_within(const norv::FilesystemString& name, int max_size) override;

private:
    enum class Locale { unknown, fetching, known };

    // The locale folder is asked for once, on the first open. Finding it opens
    // "data/strings.xml" through this very source: while the fetch runs, that
    // thread gets bare names; other threads wait until the folder is known.
    // Empty when there is none.
    bool locale_folder(norv::FilesystemString& folder);

    norv::CriticalSection lock_;
    Locale state_ = Locale::unknown;
    norv::FilesystemString folder_;
};
