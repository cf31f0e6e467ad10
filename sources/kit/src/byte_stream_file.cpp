#include "quobble/kit/byte_stream_file.h"

#include <algorithm>

void ByteStreamFile::Write(const char* bytes, int count)
{
    file_.write(bytes, count);
}

int ByteStreamFile::Read(char* bytes, int count)
{
    return file_.read(bytes, count);
}

int ByteStreamFile::Skip(int count)
{
    // Never past the end, where a later read would find nothing anyway.
    return file_.skip(std::min(count, GetRemaining()));
}

int ByteStreamFile::GetRemaining()
{
    return std::max(0, file_.get_size() - file_.get_position());
}
