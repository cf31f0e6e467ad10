#pragma once

#include "commands.h"

namespace quobble_tool {

// physics WORLD [--scene SCENE] [--steps N] [--dt SECONDS] [--pick X,Y]: the
// world's bodies after N steps, and the body under a point.
int physics_command(const Arguments& arguments);

} // namespace quobble_tool
