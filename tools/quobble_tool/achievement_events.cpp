/*
 * Turns a text of achievement events into a list of AchievementEvent records, one for each line
 * that is neither blank nor a comment. Each line is split at white space; its first word picks the
 * verb, which decides which reader takes the remaining words and which fields they fill. The
 * readers know neither path nor line number: they throw BadLine at a word they cannot take, and
 * read_achievement_events turns that into a norv::Gluck that names the place. Reading stops at the
 * first bad line, so a caller gets the whole list or an exception.
 */
#include "achievement_events.h"

#include <fstream>
#include <map>
#include <sstream>

#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"

namespace quobble_tool {

namespace {

const char where[] = "quobble_tool::read_achievement_events";

struct BadLine {};

// An empty parse result becomes BadLine here, so callers assign the value without a check. No
// range is tested; shape_count adds one for its counts.
int whole(const std::string& text)
{
    const std::optional<int> value = ParseWholeInt(norv::String(text.c_str()));
    if (!value)
        throw BadLine();
    return *value;
}

float real(const std::string& text)
{
    const std::optional<float> value = ParseFiniteFloat(norv::String(text.c_str()));
    if (!value)
        throw BadLine();
    return *value;
}

// The match is exact, case included, and the number behind a word is no substitute for it:
// type=night gives 1, while type=1 throws.
int choice(const std::string& text, const std::map<std::string, int>& choices)
{
    const auto found = choices.find(text);
    if (found == choices.end())
        throw BadLine();
    return found->second;
}

// Takes one word of a start line. Words may come in any order, a repeated key overwrites the
// earlier value, and keys left out keep the defaults of AchievementEvent.
void read_start(const std::string& word, AchievementEvent& event)
{
    if (word == "disabled") {
        event.disabled = true;
        return;
    }
    // Splits at the first '=', so later ones belong to the value: file=a=b gives the key "file"
    // and the value "a=b".
    const std::string::size_type equals = word.find('=');
    if (equals == std::string::npos)
        throw BadLine();
    const std::string key = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    if (key == "type")
        event.type = choice(value, {{"day", 0}, {"night", 1}, {"underwater", 2}});
    else if (key == "mode")
        event.mode = choice(value, {{"standard", 0}, {"zen", 1}});
    else if (key == "number")
        event.number = whole(value);
    else if (key == "file" && !value.empty())
        event.file = value;
    else if (key == "water")
        event.water = real(value);
    else if (key == "goal")
        event.goal = whole(value);
    else if (key == "energy")
        event.energy = whole(value);
    else
        throw BadLine();
}

// A count the stand-in level makes shapes for: at most a full field's worth.
int shape_count(const std::string& text)
{
    const int value = whole(text);
    // Both bounds are allowed: 0 and 1000 pass, 1001 throws. Death's links go through here too, as
    // each link makes one more shape.
    if (value < 0 || value > 1000)
        throw BadLine();
    return value;
}

void read_chain(const std::string& word, AchievementEvent& event)
{
    if (word.starts_with("shapes="))
        event.shapes = shape_count(word.substr(7));
    else if (word.starts_with("stars="))
        event.stars = shape_count(word.substr(6));
    else
        throw BadLine();
}

void read_death(const std::string& word, AchievementEvent& event)
{
    // The kinds listed are those EventsRun::Make has an asset for, so 2 and 3 are refused here.
    if (word == "collected")
        event.collected = true;
    else if (word.starts_with("kind="))
        event.kind = choice(word.substr(5), {{"0", 0}, {"1", 1}, {"4", 4}, {"5", 5}, {"6", 6}});
    else if (word.starts_with("y="))
        event.y = real(word.substr(2));
    else if (word.starts_with("links="))
        event.links = shape_count(word.substr(6));
    else
        throw BadLine();
}

void read_turn(const std::string& word, AchievementEvent& event)
{
    // Score and mana are optionals: a word left out leaves the field empty, which tells the player
    // to keep the level's value, while score=0 really sets zero.
    if (word.starts_with("score="))
        event.score = whole(word.substr(6));
    else if (word.starts_with("mana="))
        event.mana = real(word.substr(5));
    else
        throw BadLine();
}

// Needs at least one word, since words[0] is read unchecked; the caller skips blank lines. A known
// verb with the wrong number of words fails its branch's count test and ends in the last else, as
// "bomb 3" does.
AchievementEvent read_event(const std::vector<std::string>& words)
{
    using Verb = AchievementEvent::Verb;
    AchievementEvent event;
    const std::string& verb = words[0];
    const std::size_t count = words.size();
    if (verb == "start") {
        event.verb = Verb::Start;
        for (std::size_t i = 1; i < count; ++i)
            read_start(words[i], event);
    } else if (verb == "frame" && count == 2) {
        event.verb = Verb::Frame;
        event.dt = real(words[1]);
    } else if (verb == "star" && count == 2) {
        event.verb = Verb::Star;
        event.colour = whole(words[1]);
    } else if (verb == "fish" && count == 2 && (words[1] == "reach" || words[1] == "near")) {
        event.verb = words[1] == "reach" ? Verb::FishReach : Verb::FishNear;
    } else if (verb == "chain") {
        event.verb = Verb::Chain;
        for (std::size_t i = 1; i < count; ++i)
            read_chain(words[i], event);
        // Tested after the loop because stars= may come before shapes=. "chain stars=2" alone
        // throws, as shapes is still 0.
        if (event.stars > event.shapes)
            throw BadLine();
    } else if (verb == "death") {
        event.verb = Verb::Death;
        for (std::size_t i = 1; i < count; ++i)
            read_death(words[i], event);
    } else if (verb == "field" && count == 2) {
        event.verb = Verb::Field;
        event.shapes = shape_count(words[1]);
    } else if (verb == "remove" && count >= 3) {
        event.verb = Verb::Remove;
        // Any whole number passes, unlike death's kind: the player copies it into the turn's
        // record and makes no shape from it.
        event.kind = whole(words[1]);
        event.colour = whole(words[2]);
        for (std::size_t i = 3; i < count; ++i) {
            if (words[i] == "frozen")
                event.frozen = true;
            else if (words[i] == "bubble")
                event.bubble = true;
            else
                throw BadLine();
        }
    } else if (verb == "bomb" && count == 1) {
        event.verb = Verb::Bomb;
    } else if (verb == "turn") {
        event.verb = Verb::Turn;
        for (std::size_t i = 1; i < count; ++i)
            read_turn(words[i], event);
    } else if (verb == "end" && count == 1) {
        event.verb = Verb::End;
    } else if (verb == "cheat" && count == 2) {
        event.verb = Verb::Cheat;
        event.name = words[1];
    } else {
        throw BadLine();
    }
    return event;
}

} // namespace

std::vector<AchievementEvent> read_achievement_events(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw norv::Gluck(where, norv::String(("Could not open " + path).c_str()));
    std::vector<AchievementEvent> events;
    std::string text;
    // Skipped lines are counted too, so the number in an error matches the file.
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream fields(text);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        // Leading white space is already gone, so an indented '#' also starts a comment. After
        // other words it is a word like the rest: "star 3 # x" is refused.
        if (words.empty() || words[0].starts_with("#"))
            continue;
        try {
            AchievementEvent event = read_event(words);
            event.line = line;
            event.text = text;
            events.push_back(std::move(event));
        } catch (const BadLine&) {
            throw norv::Gluck(where,
                              norv::String((path + ":" + std::to_string(line) + ": \"" + text + "\"").c_str()));
        }
    }
    return events;
}

} // namespace quobble_tool
