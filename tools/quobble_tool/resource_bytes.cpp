/*
 * Reads a whole resource into memory in one go. The size limit is handed to the resource layer on
 * opening, the buffer is sized from the opened stream, and a read that returns any other count is
 * an error, not a shorter result.
 */
#include "resource_bytes.h"

#include "norv/core/gluck.h"
#include "norv/resource/resource_manager.h"

namespace quobble_tool {

std::vector<char> read_resource(const std::string& name, int max_size)
{
    const norv::FilesystemString path(name.c_str(), true);
    const std::unique_ptr<norv::resource::Resource> stream = norv::resource::open(path, max_size);
    if (!stream)
        throw norv::GluckBadResource("quobble_tool::read_resource", "Resource not found", path);
    std::vector<char> bytes(static_cast<std::size_t>(stream->get_size()));
    if (!stream->is_valid() || stream->read(bytes.data(), static_cast<int>(bytes.size())) != stream->get_size())
        throw norv::GluckBadResource("quobble_tool::read_resource", "Resource could not be read whole", path);
    return bytes;
}

} // namespace quobble_tool
