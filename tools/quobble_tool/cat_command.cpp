/*
 * Copies the bytes of one named resource to standard output; the explicit flush turns a write
 * error that buffering would hide into an exception.
 */
#include <cstdio>

#include "commands.h"
#include "norv/core/gluck.h"
#include "resource_bytes.h"

namespace quobble_tool {

int cat_command(const Arguments& arguments)
{
    if (arguments.size() != 1)
        throw norv::Gluck("quobble_tool::cat_command", "usage: cat NAME");
    const std::vector<char> bytes = read_resource(arguments[0]);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw norv::Gluck("quobble_tool::cat_command", "Could not write to standard output");
    return 0;
}

} // namespace quobble_tool
