// Whole numbers with the game's thousands separators.

#include "format_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "norv/core/gluck.h"
#include "quobble/kit/format_number.h"
#include "quobble/kit/number_text.h"

namespace quobble_tool {

int format_command(const Arguments& arguments)
{
    const char where[] = "quobble_tool::format_command";
    if (arguments.empty())
        throw norv::Gluck(where, "usage: format N...");
    // Each number is written before the next is read: a bad word stops the
    // list where it stands.
    for (const std::string& word : arguments) {
        const std::optional<int> value = ParseWholeInt(norv::String(word.c_str()));
        if (!value)
            throw norv::Gluck(where, norv::String(("Not a whole number within 32 bits: " + word).c_str()));
        const norv::String text = FormatNumber(*value);
        std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
    }
    return 0;
}

} // namespace quobble_tool
