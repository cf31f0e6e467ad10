#include "libxml_messages.h"

#include <libxml/parser.h>

#include "norv/core/basic_string.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"

namespace norv::xml {

namespace {

// libxml2's first start resets this thread's handlers: start it first.
xmlStructuredErrorFunc started_handler()
{
    xmlInitParser();
    return xmlStructuredError;
}

} // namespace

LibxmlMessages::LibxmlMessages() : previous_(started_handler()), previous_context_(xmlStructuredErrorContext)
{
    xmlSetStructuredErrorFunc(this, take);
}

LibxmlMessages::~LibxmlMessages()
{
    xmlSetStructuredErrorFunc(previous_context_, previous_);
}

void LibxmlMessages::take(void* context, xmlErrorPtr error)
{
    auto* self = static_cast<LibxmlMessages*>(context);
    if (error == nullptr || self->logged_ == max_logged)
        return;
    ++self->logged_;
    // libxml2's messages end with a line break, mostly.
    String line = String::format("libxml2: line %d: ", error->line);
    line += error->message != nullptr ? error->message : "unknown error";
    if (line.empty() || line[line.size() - 1] != '\n')
        line += "\n";
    // A load may run while no log exists.
    try {
        logs::Log& log = logs::log();
        if (error->level == XML_ERR_WARNING)
            log << logs::warning << line;
        else
            log << logs::error << line;
    } catch (const Gluck&) {
    }
}

} // namespace norv::xml
