#pragma once
// Input scripts: system events to feed the main window at given frames, so
// a run is repeatable without a person at the keyboard. One event a line: a frame number from 1, then
//   key down|up|repeat NAME          NAME as SDL names keys: A, Return, Left Shift, F1, Keypad +
//   text TEXT                        typed text, UTF-8, at most 31 bytes
//   mouse move X Y                   client pixels
//   mouse down|up left|right X Y
//   focus gained|lost
//   expose | minimize | restore | close | quit
// Blank lines and lines starting with '#' are skipped.

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "platform/window.h"

namespace headless {

struct ScriptEvent {
    // The line as written, for messages.
    std::string line;
    // Queues the event for the window; false when the system refuses it.
    std::function<bool(norv::platform::WindowHandle)> send;
};

// Events by frame, in file order within a frame.
using Script = std::multimap<int, ScriptEvent>;

// A command's own lines: given the words after the verb, the action, or null
// when they do not read.
using Send = std::function<bool(norv::platform::WindowHandle)>;
using VerbReader = std::function<Send(std::istringstream& words)>;
using ExtraVerbs = std::map<std::string, VerbReader>;

// The words after "mouse": the action, or null when they do not read.
Send read_mouse(std::istringstream& words);
// As read_mouse, and the line also puts the pointer where it says, as a
// hand on the mouse would: a cursor follows the pointer, not the events.
Send read_placed_mouse(std::istringstream& words);

// Throws norv::Gluck naming the first line it cannot read. Lines may also
// use the extra verbs.
Script read_script(const std::string& path, const ExtraVerbs& extra = {});

} // namespace headless
