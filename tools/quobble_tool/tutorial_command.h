#pragma once

#include "commands.h"

namespace quobble_tool {

// tutorial NAME [--script FILE]: loads "data/tutorials/" + NAME +
// ".tutorial" over an empty root and control collection, runs FILE's lines
// (tutorial_script.h) against a stand-in level and prints what the script
// does: "shown I SCENE", "blocker X Y W H", "hidden I", "current I|end",
// "finished"; "no tutorial" when the script is missing.
int tutorial_command(const Arguments& arguments);

} // namespace quobble_tool
