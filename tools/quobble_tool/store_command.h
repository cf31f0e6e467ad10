#pragma once

#include "commands.h"

namespace quobble_tool {

// store [--find ID]: the store's catalogue, or the entry found for ID.
int store_command(const Arguments& arguments);

} // namespace quobble_tool
