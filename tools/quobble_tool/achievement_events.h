#pragma once
// The events file of "quobble-tool achievements --events": one event a line,
// fields KEY=VALUE; blank lines and lines starting with '#' are skipped.
//   start [type=day|night|underwater] [mode=standard|zen] [number=N]
//         [file=NAME] [water=Y] [goal=G] [energy=E] [disabled]
//   frame DT | star COLOUR | fish reach | fish near
//   remove KIND COLOUR [frozen] [bubble] | bomb | chain shapes=N stars=S
//   death kind=K y=Y [collected] [links=L] | field N
//   turn [score=S] [mana=M] | end | cheat NAME

#include <optional>
#include <string>
#include <vector>

namespace quobble_tool {

struct AchievementEvent {
    enum class Verb { Start, Frame, Star, FishReach, FishNear, Remove, Bomb, Chain, Death, Field, Turn, End, Cheat };

    Verb verb = Verb::End;
    // Its number in the file, from 1, and its text, for errors.
    int line = 0;
    std::string text;

    // start
    int type = 0;
    int mode = 0;
    int number = 1;
    std::optional<std::string> file;
    float water = -50;
    int goal = 0;
    int energy = 100;
    bool disabled = false;
    // frame
    float dt = 0;
    // star, remove, death
    int kind = 0;
    int colour = 0;
    bool frozen = false;
    bool bubble = false;
    // chain, field
    int shapes = 0;
    int stars = 0;
    // death
    float y = 0;
    bool collected = false;
    int links = 0;
    // turn
    std::optional<int> score;
    std::optional<float> mana;
    // cheat
    std::string name;
};

// Throws norv::Gluck naming the file, the line's number and the line when
// one does not read, or when the file does not open.
std::vector<AchievementEvent> read_achievement_events(const std::string& path);

} // namespace quobble_tool
