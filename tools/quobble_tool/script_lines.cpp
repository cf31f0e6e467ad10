/*
 * Feeds a script file to a callback line by line. Skipped lines still count, so the number in an
 * error matches the file.
 */
#include "script_lines.h"

#include <fstream>

#include "norv/core/gluck.h"

namespace quobble_tool {

void read_script_lines(const std::string& path, const char* where,
                       const std::function<bool(std::istringstream& words)>& read)
{
    std::ifstream file(path);
    if (!file)
        throw norv::Gluck(where, norv::String(("Could not open script " + path).c_str()));
    std::string text;
    for (int number = 1; std::getline(file, text); ++number) {
        // Files with CRLF line ends leave a carriage return, which would otherwise show up in the
        // error text.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::string first;
        if (!(std::istringstream(text) >> first) || first[0] == '#')
            continue;
        // A fresh stream, as the test above has used up the first word.
        std::istringstream words(text);
        if (!read(words)) {
            const std::string place = path + ":" + std::to_string(number) + ": ";
            throw norv::Gluck(where, norv::String((place + "cannot read \"" + text + "\"").c_str()));
        }
    }
}

} // namespace quobble_tool
