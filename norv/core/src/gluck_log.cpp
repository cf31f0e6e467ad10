#include "norv/core/gluck_log.h"

#include "norv/core/log.h"

namespace norv {

void log_wrapped(const Gluck& inner)
{
    // One item, so lines from other threads never fall between its lines.
    String lines = "In: " + inner.get_where() + "\nDescription: " + inner.get_what() + "\n";
    if (const auto* bad = dynamic_cast<const GluckBadResource*>(&inner))
        lines += "Resource: " + bad->get_resource().get_text() + "\n";
    try {
        logs::log() << logs::error << lines;
    } catch (const Gluck&) {
        // No log yet: the outer error still says what failed.
    }
}

} // namespace norv
