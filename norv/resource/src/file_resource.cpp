/*
 * Moves over an open file stay within the size measured once at construction.
 */
#include "norv/resource/file_resource.h"

#include "stream_position.h"

namespace norv::resource {

FileResource::FileResource(const FilesystemString& path) : file_(path, File::read_mode), size_(file_.get_size()) {}

int FileResource::skip(int count)
{
    // At position 90 of 100, skip(20) asks for only 10.
    return file_.skip(clamped_move(file_.get_position(), count, size_));
}

void FileResource::set_position(int position)
{
    file_.set_position(clamp_position(position, size_));
}

} // namespace norv::resource
