#pragma once
// A whole XML document parsed at once from bytes in memory, for files that
// are easier to walk than to stream. Malformed text is not reported: it
// gives a null root, and so does a document that declares a DTD or entities
// or holds more than limits.h allows (the reason goes to the log).

#include "norv/xml/parser/node.h"

namespace norv::xml::parser {

class Document {
public:
    // The bytes may be freed afterwards.
    Document(const void* bytes, int size);
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Node GetRoot() const { return root_; }

private:
    void* doc_;
    Node root_;
};

} // namespace norv::xml::parser
