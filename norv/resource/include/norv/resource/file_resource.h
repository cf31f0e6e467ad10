#pragma once
// A stream over a file opened for reading. The size is taken once at opening.

#include "norv/core/file.h"
#include "norv/core/filesystem_string.h"
#include "norv/resource/resource.h"

namespace norv::resource {

class FileResource : public Resource {
public:
    explicit FileResource(const FilesystemString& path);

    int read(char* buffer, int count) override { return file_.read(buffer, count); }
    int skip(int count) override;
    bool is_valid() override { return file_.is_open(); }
    int get_size() override { return size_; }
    int get_position() override { return file_.get_position(); }
    void set_position(int position) override;

private:
    File file_;
    int size_;
};

} // namespace norv::resource
