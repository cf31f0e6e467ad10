#pragma once
// Written bytes going to a file opened for writing (File's mode 1): the file
// takes the place of an older one only once it is closed whole.

#include "norv/core/file.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/output_stream.h"

namespace norv {

class FileOutputStream : public OutputStream {
public:
    explicit FileOutputStream(const FilesystemString& path) : file_(path, File::write_mode) {}

    int write(const char* first, const char* last) override;
    void flush() override { file_.flush(); }

    bool is_open() const { return file_.is_open(); }
    // What File::close answers. The destructor closes too, unless an
    // exception unwinds it: then the old file stays.
    bool close() { return file_.close(); }

private:
    File file_;
};

} // namespace norv
