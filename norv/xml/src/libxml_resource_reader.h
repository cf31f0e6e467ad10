#pragma once
// libxml2's pull reader fed from a resource stream, in the few calls the
// object model's parser makes. Texts are UTF-8; a value stays valid until
// the reader moves, a name as long as the reader.

#include <exception>

#include <libxml/xmlreader.h>

#include "name_cache.h"
#include "norv/core/basic_string.h"
#include "norv/resource/resource.h"

namespace norv::xml {

class LibxmlResourceReader {
public:
    static constexpr int element = XML_READER_TYPE_ELEMENT;
    static constexpr int end_element = XML_READER_TYPE_END_ELEMENT;

    // Reads from the stream's current position; throws norv::Gluck when
    // libxml2 cannot make a reader, and what the stream throws.
    explicit LibxmlResourceReader(resource::Resource* resource);
    ~LibxmlResourceReader();
    LibxmlResourceReader(const LibxmlResourceReader&) = delete;
    LibxmlResourceReader& operator=(const LibxmlResourceReader&) = delete;

    // 1: on the next node; 0: end of input; below 0: libxml2 gave up. What
    // the stream threw while libxml2 was reading it is thrown from here.
    int read();
    // 1: on the next attribute; 0: none left; below 0: an error.
    int move_to_next_attribute() { return xmlTextReaderMoveToNextAttribute(reader_); }
    void move_to_element() { xmlTextReaderMoveToElement(reader_); }
    bool has_attributes() { return xmlTextReaderHasAttributes(reader_) == 1; }
    int node_type() { return xmlTextReaderNodeType(reader_); }
    // False for any node but an element written as one tag.
    bool is_empty_element() { return xmlTextReaderIsEmptyElement(reader_) == 1; }
    // The current node's name, valid as long as the reader.
    const String& name() { return names_.get(text_or_empty(xmlTextReaderConstName(reader_))); }
    // Never null.
    const char* value() { return text_or_empty(xmlTextReaderConstValue(reader_)); }

    // libxml2's last error message.
    static String last_error();

private:
    static const char* text_or_empty(const xmlChar* text)
    {
        return text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    static int read_stream(void* context, char* buffer, int length);

    resource::Resource* resource_;
    xmlTextReaderPtr reader_;
    std::exception_ptr stream_failure_;
    NameCache names_;
};

} // namespace norv::xml
