#pragma once
// libxml2's pull reader fed from a resource stream, in the few calls the
// object model's parser makes. Texts are UTF-8; a value stays valid until
// the reader moves, a name as long as the reader.

#include <exception>

#include <libxml/xmlreader.h>

#include "document_screen.h"
#include "name_cache.h"
#include "norv/core/basic_string.h"
#include "norv/resource/resource.h"

namespace norv::xml {

class LibxmlResourceReader {
public:
    static constexpr int element = XML_READER_TYPE_ELEMENT;
    static constexpr int end_element = XML_READER_TYPE_END_ELEMENT;
    static constexpr int none = XML_READER_TYPE_NONE;

    // Reads from the stream's current position; throws norv::Gluck when
    // libxml2 cannot make a reader, and what the stream throws. The bytes
    // pass a DocumentScreen on their way to libxml2: see refusal().
    explicit LibxmlResourceReader(resource::Resource* resource);
    ~LibxmlResourceReader();
    LibxmlResourceReader(const LibxmlResourceReader&) = delete;
    LibxmlResourceReader& operator=(const LibxmlResourceReader&) = delete;

    // 1: on the next node; 0: end of input; below 0: libxml2 gave up or the
    // document was refused. What the stream threw while libxml2 was reading
    // it is thrown from here.
    int read()
    {
        const int result = xmlTextReaderRead(reader_);
        node_ = result == 1 ? xmlTextReaderCurrentNode(reader_) : nullptr;
        if (stream_failure_) [[unlikely]]
            rethrow_stream_failure();
        return refusal().empty() ? result : -1;
    }
    // Why the screen refused the document; empty while it has not. Once
    // refused, libxml2 is handed no more bytes.
    const String& refusal() const { return screen_.refusal(); }
    // Hands each attribute of the current node to visit(name, value) in
    // document order until visit answers false. 1: all were handed over;
    // 0: visit stopped; below 0: libxml2 gave up.
    template <class Visit>
    int for_each_attribute(Visit&& visit);
    // element, end_element, or none for every other node. The reader stands
    // on an element first at its start and, unless it is empty, once more at
    // its end: the first visit leaves a mark in the node's application field,
    // which libxml2 leaves to us and makes null in every node it builds.
    int node_type()
    {
        if (node_ == nullptr || node_->type != XML_ELEMENT_NODE)
            return none;
        if (node_->_private == &start_seen)
            return end_element;
        node_->_private = &start_seen;
        return element;
    }
    // False for any node but an element written as one tag.
    bool is_empty_element() { return xmlTextReaderIsEmptyElement(reader_) == 1; }
    // The current node's name, valid as long as the reader.
    const String& name() { return names_.get(text_or_empty(xmlTextReaderConstName(reader_))); }
    // name() of an element the reader stands on, read from the node itself
    // when it has no prefix, as the reader's call would.
    const String& element_name()
    {
        return node_->ns == nullptr || node_->ns->prefix == nullptr ? names_.get(text_or_empty(node_->name)) : name();
    }
    // Never null.
    const char* value() { return text_or_empty(xmlTextReaderConstValue(reader_)); }

    // libxml2's last error message, or a plain one where libxml2's would
    // mislead: its reader calls a document without an element "extra
    // content".
    String error_message();

private:
    static const char* text_or_empty(const xmlChar* text)
    {
        return text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    static int read_stream(void* context, char* buffer, int length);
    [[noreturn]] void rethrow_stream_failure();
    // Its address is the mark node_type() leaves.
    static inline char start_seen = 0;
    // No prefix, and the value one piece of text: the name and value are the
    // node's own, exactly as the reader's calls would hand them out.
    static bool is_plain(const xmlAttr* attribute)
    {
        const xmlNode* text = attribute->children;
        return (attribute->ns == nullptr || attribute->ns->prefix == nullptr) && text != nullptr &&
               text->type == XML_TEXT_NODE && text->next == nullptr;
    }
    bool has_document_element();

    resource::Resource* resource_;
    xmlTextReaderPtr reader_;
    // The node the last read() moved to, so that each element asks libxml2
    // for it once; null before the first read and after the last.
    xmlNode* node_ = nullptr;
    // Taken from the reader to look at after a failure; ours to free then.
    xmlDocPtr document_ = nullptr;
    std::exception_ptr stream_failure_;
    DocumentScreen screen_;
    NameCache names_;
};

template <class Visit>
int LibxmlResourceReader::for_each_attribute(Visit&& visit)
{
    const xmlNode* node = node_;
    if (node == nullptr || node->type != XML_ELEMENT_NODE)
        return 1;
    // Nearly every attribute is plain and handed over as libxml2 holds it,
    // which saves several calls into libxml2 each. From the first that is
    // not (namespace declarations come first), the reader's calls take over.
    int index = 0;
    if (node->nsDef == nullptr) {
        const xmlAttr* attribute = node->properties;
        for (; attribute != nullptr && is_plain(attribute); attribute = attribute->next, ++index) {
            if (!visit(names_.get(text_or_empty(attribute->name)), text_or_empty(attribute->children->content)))
                return 0;
        }
        if (attribute == nullptr)
            return 1;
    }
    int result = xmlTextReaderMoveToAttributeNo(reader_, index);
    for (; result == 1; result = xmlTextReaderMoveToNextAttribute(reader_)) {
        if (!visit(name(), value()))
            return 0;
    }
    if (result < 0)
        return result;
    xmlTextReaderMoveToElement(reader_);
    return 1;
}

} // namespace norv::xml
