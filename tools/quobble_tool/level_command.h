#pragma once

#include "commands.h"

namespace quobble_tool {

// level NUMBER [--zen] --scene NAME [--seed S] [--frames N] [--dt SECONDS]
// [--script FILE] [--mana-points P] [--png-every K DIR]: plays the level of
// the Standard (or Zen) list headless on the scene's root, a fixed step a
// frame, with scripted input, and prints what happens, one line an event.
int level_command(const Arguments& arguments);

} // namespace quobble_tool
