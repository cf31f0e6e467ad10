#pragma once

#include "commands.h"

namespace quobble_tool {

// model make IN OUT [--unindexed]: a model file from an OBJ file or a
// built-in shape. model dump FILE: a model file's blocks and sphere.
int model_command(const Arguments& arguments);

} // namespace quobble_tool
