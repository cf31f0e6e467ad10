#include "norv/core/file.h"

#include <string>

#include "platform/folders.h"

namespace norv {

bool File::create_folders(const FilesystemString& path)
{
    const String& text = path.get_text();
    String::size_type start = 0;
    String::size_type end = 0;
    path.first_component(start, end);
    while (start != String::npos) {
        // The folder so far is the whole text up to the component's end, so
        // a leading "/" stays in it.
        const String::size_type folder_end = end;
        path.next_component(start, end);
        if (start != String::npos)
            platform::create_folder(std::string(text.data(), folder_end));
    }
    return true;
}

} // namespace norv
