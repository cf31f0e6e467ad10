/*
 * Tries each open in the locale folder and then under the bare name. The folder is worked out
 * under the lock and kept for later opens.
 */
#include "quobble/app/locale_folder_source.h"

#include "norv/core/environment.h"

bool LocaleFolderSource::locale_folder(norv::FilesystemString& folder)
{
    const norv::LockGuard guard(lock_); // recursive for the fetching thread
    // Only the fetching thread can see this state, as the lock is held for the whole fetch.
    if (state_ == Locale::fetching)
        return false;
    if (state_ == Locale::unknown) {
        state_ = Locale::fetching;
        try {
            folder_ = norv::FilesystemString(norv::Environment::instance().get_locale(), true);
        } catch (...) {
            // Lets the next open try again; left at fetching, later opens would get bare names
            // only.
            state_ = Locale::unknown;
            throw;
        }
        state_ = Locale::known;
    }
    folder = folder_;
    return !folder.get_text().empty();
}

std::unique_ptr<norv::resource::Resource> LocaleFolderSource::open_within(const norv::FilesystemString& name,
                                                                          int max_size)
{
    norv::FilesystemString folder;
    if (locale_folder(folder)) {
        if (auto localised = open_inner(folder + "/" + name.get_text(), max_size))
            return localised;
    }
    return open_inner(name, max_size);
}
