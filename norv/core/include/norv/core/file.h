#pragma once
// Files on disk.

#include "norv/core/filesystem_string.h"

namespace norv {

class File {
public:
    // Makes every folder of the path, outermost first: for a/b/c/file.txt the
    // folders a, a/b and a/b/c, never the last component itself. An absolute
    // path stays absolute. Existing folders are no error; answers true.
    static bool create_folders(const FilesystemString& path);
};

} // namespace norv
