#pragma once

#include <string>
#include <vector>

#include "norv/resource/source.h"

namespace quobble_tool {

// Every byte of the resource, found through the game's resource chain; throws
// norv::GluckBadResource when no source has it, it holds more than max_size
// bytes or it cannot be read whole.
std::vector<char> read_resource(const std::string& name, int max_size = norv::resource::max_resource_bytes);

} // namespace quobble_tool
