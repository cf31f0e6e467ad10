#pragma once

#include <string>
#include <vector>

namespace quobble_tool {

// Every byte of the resource, found through the game's resource chain; throws
// norv::GluckBadResource when no source has it or it cannot be read whole.
std::vector<char> read_resource(const std::string& name);

} // namespace quobble_tool
