#include "norv/core/file_output_stream.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace norv {

int FileOutputStream::write(const char* first, const char* last)
{
    // A block beyond what an int counts is written in part; the count says so.
    const std::ptrdiff_t count = std::min<std::ptrdiff_t>(last - first, INT_MAX);
    return file_.write(first, static_cast<int>(count));
}

} // namespace norv
