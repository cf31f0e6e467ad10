#pragma once
// The script of "quobble-tool tutorial": one command a line, run in order;
// blank lines and lines starting with '#' are skipped.
//   clock SECONDS | check [KEY=VALUE]... | event NAME | points N | click
// The keys of check: turns, stars, born, removed, colour, bombs, mana,
// energy, finished.

#include <string>
#include <vector>

#include "norv/core/basic_string.h"

namespace quobble_tool {

// What a check's level and turn are made of; absent keys are 0.
struct TutorialCheck {
    int turns = 0;
    int stars = 0;
    int born = 0;
    int removed = 0;
    // -1: the entries have none.
    int colour = -1;
    bool has_colour = false;
    int bombs = 0;
    float mana = 0;
    int energy = 0;
    bool finished = false;
};

struct TutorialScriptLine {
    enum class Verb { Clock, Check, Event, Points, Click };

    Verb verb = Verb::Check;
    float seconds = 0;
    TutorialCheck check;
    norv::String event;
    int points = 0;
};

// Throws norv::Gluck naming the file, the line's number and the line when
// one does not read, or when the file does not open.
std::vector<TutorialScriptLine> read_tutorial_script(const std::string& path);

} // namespace quobble_tool
