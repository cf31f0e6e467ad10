/*
 * Builds a map from frame to command by reading a script file one line at a time. The frame comes
 * off the line's stream first, then the command word, then the arguments that word calls for, so
 * each helper relies on the earlier words being consumed. A failure at any step makes the line
 * callback return false, and only a line read in full enters the map.
 */
#include "level_script.h"

#include <optional>
#include <sstream>

#include "norv/core/converter.h"
#include "quobble/kit/number_text.h"
#include "script_lines.h"

namespace quobble_tool {

namespace {

using Verb = LevelScriptLine::Verb;

const char where[] = "quobble_tool::read_level_script";

std::optional<float> read_coordinate(std::istringstream& words)
{
    std::string word;
    if (!(words >> word))
        return std::nullopt;
    return ParseFiniteFloat(norv::String(word.c_str()));
}

bool read_point(std::istringstream& words, LevelScriptLine& line)
{
    // Two statements fix the order, x before y; inside one expression the reads could swap.
    const std::optional<float> x = read_coordinate(words);
    const std::optional<float> y = read_coordinate(words);
    if (!x || !y)
        return false;
    line.x = *x;
    line.y = *y;
    return true;
}

bool at_end(std::istringstream& words)
{
    std::string more;
    return !(words >> more);
}

// The words after the frame; nothing when they do not read.
std::optional<LevelScriptLine> read_command(std::istringstream& words)
{
    static const std::map<std::string, Verb> verbs = {
        {"click", Verb::Click}, {"press", Verb::Press},  {"release", Verb::Release}, {"text", Verb::Text},
        {"tap-chain", Verb::TapChain}, {"dump", Verb::Dump}, {"quit", Verb::Quit},
    };
    std::string word;
    words >> word;
    const auto verb = verbs.find(word);
    if (verb == verbs.end())
        return std::nullopt;
    LevelScriptLine line;
    line.verb = verb->second;
    switch (line.verb) {
    case Verb::Click:
        if (!read_point(words, line))
            return std::nullopt;
        // With no third word the failed read leaves the stream failed, so at_end below also finds
        // nothing and the click stands.
        if (words >> word) {
            if (word != "handled")
                return std::nullopt;
            line.handled = true;
        }
        break;
    case Verb::Press:
    case Verb::Release:
        if (!read_point(words, line))
            return std::nullopt;
        break;
    case Verb::Text: {
        std::string typed;
        // Skips the blanks before the text but keeps those inside and after it: "5 text a b" types
        // "a b".
        std::getline(words >> std::ws, typed);
        if (typed.empty() || !norv::converter::convert(norv::String(typed.c_str()), &line.text))
            return std::nullopt;
        return line;
    }
    case Verb::TapChain:
    case Verb::Dump:
    case Verb::Quit:
        break;
    }
    if (!at_end(words))
        return std::nullopt;
    return line;
}

} // namespace

LevelScript read_level_script(const std::string& path)
{
    LevelScript script;
    read_script_lines(path, where, [&script](std::istringstream& words) {
        std::string frame_word;
        words >> frame_word;
        const std::optional<int> frame = ParseWholeInt(norv::String(frame_word.c_str()));
        if (!frame || *frame < 1)
            return false;
        std::optional<LevelScriptLine> line = read_command(words);
        if (!line)
            return false;
        // A multimap keeps equal keys in insertion order, so commands of one frame stay in file
        // order.
        script.emplace(*frame, std::move(*line));
        return true;
    });
    return script;
}

} // namespace quobble_tool
