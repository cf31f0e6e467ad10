#include "norv/xml/parser/document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace norv::xml::parser {

Document::Document(const void* bytes, int size)
    : doc_(bytes != nullptr && size > 0 ? xmlReadMemory(static_cast<const char*>(bytes), size, nullptr, nullptr, 0)
                                        : nullptr),
      root_(doc_ != nullptr ? xmlDocGetRootElement(static_cast<xmlDoc*>(doc_)) : nullptr)
{
}

Document::~Document()
{
    if (doc_ != nullptr)
        xmlFreeDoc(static_cast<xmlDoc*>(doc_));
}

} // namespace norv::xml::parser
