#pragma once
// The line loop the tool's script files share: one command a line, blank
// lines and lines starting with '#' skipped.

#include <functional>
#include <sstream>
#include <string>

namespace quobble_tool {

// Gives read each line that is neither blank nor a comment, as words, in
// file order; false from read is a line that does not read. Throws
// norv::Gluck from where naming the file, the line's number and the line
// then, or when the file does not open.
void read_script_lines(const std::string& path, const char* where,
                       const std::function<bool(std::istringstream& words)>& read);

} // namespace quobble_tool
