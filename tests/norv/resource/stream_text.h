#pragma once
// Streams and engine strings as std::string and back, for tests.

#include <memory>
#include <string>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/resource/resource.h"

namespace norv::testing_support {

inline std::string text(const String& s)
{
    return std::string(s.begin(), s.end());
}

// A resource name as the engine makes them: lower-cased.
inline FilesystemString name(const std::string& text)
{
    return FilesystemString(text.c_str(), true);
}

// The whole stream, or a note saying why there is none.
inline std::string read_whole(const std::unique_ptr<resource::Resource>& stream)
{
    if (!stream)
        return "<null>";
    std::string bytes(static_cast<std::size_t>(stream->get_size()), '\0');
    const int read = stream->read(bytes.data(), stream->get_size());
    return read == stream->get_size() ? bytes : "<short read>";
}

} // namespace norv::testing_support
