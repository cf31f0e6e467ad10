#include "norv/xml/parser/document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "document_screen.h"
#include "libxml_messages.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"

namespace norv::xml::parser {

namespace {

// Null for bytes the screen refuses or libxml2 cannot make a document of.
xmlDoc* parse(const void* bytes, int size)
{
    if (bytes == nullptr || size <= 0)
        return nullptr;
    const LibxmlMessages messages;
    DocumentScreen screen;
    if (!screen.take(static_cast<const char*>(bytes), static_cast<std::size_t>(size))) {
        // The document has no name here; its caller reports the null root.
        try {
            logs::log() << logs::error << "XML document refused: " + screen.refusal() + "\n";
        } catch (const Gluck&) {
        }
        return nullptr;
    }
    // Encoding declarations are ignored so that libxml2 decodes what the
    // screen looked at.
    return xmlReadMemory(static_cast<const char*>(bytes), size, nullptr, nullptr, XML_PARSE_IGNORE_ENC);
}

} // namespace

Document::Document(const void* bytes, int size)
    : doc_(parse(bytes, size)),
      root_(doc_ != nullptr ? xmlDocGetRootElement(static_cast<xmlDoc*>(doc_)) : nullptr)
{
}

Document::~Document()
{
    if (doc_ != nullptr)
        xmlFreeDoc(static_cast<xmlDoc*>(doc_));
}

} // namespace norv::xml::parser
