#include "norv/resource/locale_source.h"

#include "norv/core/environment.h"

namespace norv::resource {

namespace {

thread_local bool asking_for_locale = false;

String current_locale()
{
    struct Asking {
        Asking() { asking_for_locale = true; }
        ~Asking() { asking_for_locale = false; }
    } const asking;
    return Environment::instance().get_locale();
}

} // namespace

std::unique_ptr<Resource> LocaleSource::open_within(const FilesystemString& name, int max_size)
{
    if (!asking_for_locale) {
        // With no locale there is no locale folder to try: "/" + name would
        // be a path from the root of the file system.
        const String locale = current_locale();
        if (!locale.empty()) {
            const FilesystemString in_folder = FilesystemString(locale, name.is_lower_case()) + ("/" + name.get_text());
            if (auto localised = open_inner(in_folder, max_size))
                return localised;
        }
    }
    return open_inner(name, max_size);
}

} // namespace norv::resource
