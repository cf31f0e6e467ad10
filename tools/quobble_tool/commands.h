#pragma once
// The tool's subcommands. Each takes the arguments after its name, writes its
// result to standard output and returns the exit status; failures are thrown
// as the engine's exceptions.

#include <string>
#include <vector>

namespace quobble_tool {

using Arguments = std::vector<std::string>;

// Seconds a frame of a scripted or counted run lasts, whatever the clock
// says: such runs repeat, and keep running while the window is inactive.
constexpr double scripted_step = 1.0 / 60.0;

// cat NAME: the bytes of the resource.
int cat_command(const Arguments& arguments);
// xml NAME: the resource read as an XML document and written back.
int xml_command(const Arguments& arguments);
// crash: installs the crash handler and crashes, to show the dumps.
int crash_command(const Arguments& arguments);

} // namespace quobble_tool
