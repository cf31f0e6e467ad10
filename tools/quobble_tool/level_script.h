#pragma once
// The script of "quobble-tool level": one FRAME COMMAND a line, the frame a
// whole number from 1; blank lines and lines starting with '#' are skipped.
//   click X Y [handled] | press X Y | release X Y    field pixels, y up
//   text STRING | tap-chain | dump | quit

#include <map>
#include <string>

#include "norv/core/basic_string.h"

namespace quobble_tool {

struct LevelScriptLine {
    enum class Verb { Click, Press, Release, Text, TapChain, Dump, Quit };

    Verb verb = Verb::Dump;
    float x = 0;
    float y = 0;
    // A click whose release a control has taken before the level.
    bool handled = false;
    // The typed UTF-16 units.
    norv::WString text;
};

// By frame, in file order within a frame.
using LevelScript = std::multimap<int, LevelScriptLine>;

// Throws norv::Gluck naming the file, the line's number and the line when
// one does not read, or when the file does not open.
LevelScript read_level_script(const std::string& path);

} // namespace quobble_tool
