/*
 * Reads a tutorial script into a list of commands in file order. The shared line reader hands each
 * line's words to a callback, which picks the verb by the first word, checks the remaining words
 * for that verb and, for a check, fills in one value per KEY=VALUE pair. The helpers report a bad
 * word by an empty optional or false rather than by throwing, and that result travels back to the
 * line reader, so one bad line spoils the whole script.
 */
#include "tutorial_script.h"

#include <map>
#include <optional>
#include <sstream>

#include "quobble/kit/number_text.h"
#include "script_lines.h"

namespace quobble_tool {

namespace {

using Verb = TutorialScriptLine::Verb;

const char where[] = "quobble_tool::read_tutorial_script";

// Counts the tool makes records or entries for, one by one.
constexpr int most_made = 10000;

// Both bounds are included: with 0 and 1, "1" is read and "2" is refused, as is a word that is not
// a whole number.
std::optional<int> read_count(const std::string& word, int least, int most)
{
    const std::optional<int> value = ParseWholeInt(norv::String(word.c_str()));
    if (!value || *value < least || *value > most)
        return std::nullopt;
    return value;
}

// A field is overwritten even when its value does not read; read_line then drops the whole line
// with it. A key given twice keeps its last value.
bool read_key(TutorialCheck& check, const std::string& key, const std::string& value)
{
    if (key == "mana") {
        const std::optional<float> mana = ParseFiniteFloat(norv::String(value.c_str()));
        check.mana = mana.value_or(0);
        return mana.has_value();
    }
    if (key == "colour") {
        // has_colour records that the key was given, since -1 is also the default: "colour=-1"
        // must differ from no colour key at all.
        const std::optional<int> colour = ParseWholeInt(norv::String(value.c_str()));
        check.colour = colour.value_or(-1);
        check.has_colour = true;
        return colour.has_value();
    }
    // The table holds the addresses of this check's fields, so it has to be built on each call and
    // cannot be static like the table of verbs.
    const std::map<std::string, std::pair<int*, int>> counts = {
        {"turns", {&check.turns, most_made}},   {"stars", {&check.stars, most_made}},
        {"born", {&check.born, most_made}},     {"removed", {&check.removed, most_made}},
        {"bombs", {&check.bombs, most_made}},   {"energy", {&check.energy, most_made}},
    };
    if (key == "finished") {
        const std::optional<int> finished = read_count(value, 0, 1);
        check.finished = finished.value_or(0) == 1;
        return finished.has_value();
    }
    const auto count = counts.find(key);
    if (count == counts.end())
        return false;
    const std::optional<int> read = read_count(value, 0, count->second.second);
    *count->second.first = read.value_or(0);
    return read.has_value();
}

std::optional<TutorialScriptLine> read_line(std::istringstream& words)
{
    static const std::map<std::string, Verb> verbs = {
        {"clock", Verb::Clock}, {"check", Verb::Check}, {"event", Verb::Event},
        {"points", Verb::Points}, {"click", Verb::Click},
    };
    std::string word;
    words >> word;
    const auto verb = verbs.find(word);
    if (verb == verbs.end())
        return std::nullopt;
    TutorialScriptLine line;
    line.verb = verb->second;
    std::vector<std::string> rest;
    while (words >> word)
        rest.push_back(word);
    switch (line.verb) {
    case Verb::Clock: {
        const std::optional<float> seconds =
            rest.size() == 1 ? ParseFiniteFloat(norv::String(rest[0].c_str())) : std::nullopt;
        if (!seconds)
            return std::nullopt;
        line.seconds = *seconds;
        return line;
    }
    case Verb::Check:
        for (const std::string& pair : rest) {
            // The first '=' splits the pair: "stars=3" becomes "stars" and "3". A check with no
            // pairs is valid and keeps the defaults.
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos || !read_key(line.check, pair.substr(0, equals), pair.substr(equals + 1)))
                return std::nullopt;
        }
        return line;
    case Verb::Event:
        if (rest.size() != 1)
            return std::nullopt;
        line.event = norv::String(rest[0].c_str());
        return line;
    case Verb::Points: {
        // The upper limit of nine digits fits in a 32-bit int.
        const std::optional<int> points = rest.size() == 1 ? read_count(rest[0], 0, 999999999) : std::nullopt;
        if (!points)
            return std::nullopt;
        line.points = *points;
        return line;
    }
    case Verb::Click:
        if (!rest.empty())
            return std::nullopt;
        return line;
    }
    return std::nullopt;
}

} // namespace

std::vector<TutorialScriptLine> read_tutorial_script(const std::string& path)
{
    std::vector<TutorialScriptLine> script;
    read_script_lines(path, where, [&script](std::istringstream& words) {
        std::optional<TutorialScriptLine> line = read_line(words);
        if (line)
            script.push_back(std::move(*line));
        // Moving from *line leaves the optional engaged, so has_value still tells whether the line
        // was read.
        return line.has_value();
    });
    return script;
}

} // namespace quobble_tool
