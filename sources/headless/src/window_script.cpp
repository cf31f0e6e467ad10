/*
 * Turns a text script into callable events, filed by frame number, that send synthetic input to a
 * window. read_script takes the frame number from a line and hands the same stream on to
 * parse_event, which picks a reader by the next word; each reader goes on where the last one
 * stopped. Words that cannot be read come back as a null Send, which read_script turns into an
 * exception naming the path, line number and text.
 */
#include "quobble/headless/window_script.h"

#include <fstream>
#include <sstream>

#include "norv/core/gluck.h"
#include "platform/synthetic_input.h"

namespace headless {

namespace {

namespace synthetic = norv::platform::synthetic;

// What follows the words already read, without its leading blanks.
std::string rest_of(std::istringstream& words)
{
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

Send parse_key(std::istringstream& words)
{
    std::string action;
    words >> action;
    const std::string name = rest_of(words);
    // The name is the whole rest of the line, so it may hold blanks: "down left shift" gives the
    // name "left shift".
    if (name.empty() || (action != "down" && action != "up" && action != "repeat"))
        return nullptr;
    const bool down = action != "up";
    const bool repeat = action == "repeat";
    // Captured by value, because the returned function outlives these locals.
    return [name, down, repeat](norv::platform::WindowHandle window) {
        return synthetic::key(window, name.c_str(), down, repeat);
    };
}

Send parse_window_event(const std::string& verb, std::istringstream& words)
{
    if (verb == "focus") {
        std::string change;
        words >> change;
        if (change != "gained" && change != "lost")
            return nullptr;
        const bool gained = change == "gained";
        return [gained](norv::platform::WindowHandle window) { return synthetic::focus(window, gained); };
    }
    if (verb == "expose")
        return synthetic::expose;
    if (verb == "minimize")
        return synthetic::minimized;
    if (verb == "restore")
        return synthetic::restored;
    if (verb == "close")
        return synthetic::close_button;
    if (verb == "quit")
        return [](norv::platform::WindowHandle) { return synthetic::quit_request(); };
    return nullptr;
}

Send parse_event(std::istringstream& words, const ExtraVerbs& extra)
{
    std::string verb;
    words >> verb;
    // Looked up before the built-in verbs, so an extra verb with the same name as one of them
    // takes its place.
    const auto own = extra.find(verb);
    if (own != extra.end())
        return own->second(words);
    if (verb == "key")
        return parse_key(words);
    if (verb == "mouse")
        return read_mouse(words);
    if (verb == "text") {
        const std::string text = rest_of(words);
        if (text.empty())
            return nullptr;
        return [text](norv::platform::WindowHandle window) { return synthetic::text(window, text.c_str()); };
    }
    Send send = parse_window_event(verb, words);
    // Window events take no more words.
    return words >> verb ? nullptr : send;
}

} // namespace

Send read_mouse(std::istringstream& words)
{
    std::string action;
    words >> action;
    if (action == "move") {
        int x = 0;
        int y = 0;
        if (!(words >> x >> y))
            return nullptr;
        return [x, y](norv::platform::WindowHandle window) { return synthetic::mouse_move(window, x, y); };
    }
    std::string button;
    int x = 0;
    int y = 0;
    if ((action != "down" && action != "up") || !(words >> button >> x >> y) ||
        (button != "left" && button != "right"))
        return nullptr;
    const bool down = action == "down";
    const int index = button == "left" ? 0 : 1;
    return [=](norv::platform::WindowHandle window) { return synthetic::mouse_button(window, index, down, x, y); };
}

Send read_placed_mouse(std::istringstream& words)
{
    // A second stream over the same text, set to the same position before read_mouse uses up the
    // words, so the coordinates can be read again here.
    std::istringstream again(words.str());
    again.seekg(words.tellg());
    Send send = read_mouse(words);
    if (!send)
        return nullptr;
    std::string action;
    std::string button;
    int x = 0;
    int y = 0;
    again >> action;
    // A button stands before the coordinates except in a move: "down left 10 20" against "move 10
    // 20". read_mouse has already accepted the words, so they need no second check.
    if (action != "move")
        again >> button;
    again >> x >> y;
    return [send, x, y](norv::platform::WindowHandle window) {
        synthetic::pointer_at(window, x, y);
        return send(window);
    };
}

Script read_script(const std::string& path, const ExtraVerbs& extra)
{
    std::ifstream file(path);
    if (!file)
        throw norv::Gluck("headless::read_script", norv::String(("Could not open script " + path).c_str()));
    Script script;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream words(line);
        std::string first;
        // Blank lines and those starting with # are skipped but still counted, which keeps the
        // line numbers in errors right.
        if (!(words >> first) || first[0] == '#')
            continue;
        // The first word was read just to look at it; going back lets it be read again as the
        // frame number.
        words.seekg(0);
        int frame = 0;
        Send send;
        // Frames count from 1, so "0 quit" leaves send empty and is refused below.
        if (words >> frame && frame >= 1)
            send = parse_event(words, extra);
        if (!send) {
            const std::string where = path + ":" + std::to_string(number) + ": ";
            throw norv::Gluck("headless::read_script", norv::String((where + "cannot read \"" + line + "\"").c_str()));
        }
        script.emplace(frame, ScriptEvent{line, std::move(send)});
    }
    return script;
}

} // namespace headless
