#include "libxml_resource_reader.h"

#include <utility>

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include "norv/core/gluck.h"

namespace norv::xml {

LibxmlResourceReader::LibxmlResourceReader(resource::Resource* resource) : resource_(resource)
{
    // An error left from earlier work must not be reported as this document's.
    xmlResetLastError();
    // Encoding declarations are ignored so that libxml2 decodes what the
    // screen looked at. Text never reaches an object, so libxml2 need not
    // make nodes of the blanks between elements (a good part of the time).
    constexpr int options = XML_PARSE_RECOVER | XML_PARSE_IGNORE_ENC | XML_PARSE_NOBLANKS;
    reader_ = xmlReaderForIO(read_stream, nullptr, this, nullptr, nullptr, options);
    // libxml2 reads the first bytes already.
    if (stream_failure_) {
        xmlFreeTextReader(reader_);
        std::rethrow_exception(stream_failure_);
    }
    if (reader_ == nullptr && refusal().empty())
        throw Gluck("norv::xml::LibxmlResourceReader::LibxmlResourceReader", "Failed to create libxml reader");
}

LibxmlResourceReader::~LibxmlResourceReader()
{
    xmlFreeTextReader(reader_);
    xmlFreeDoc(document_);
}

void LibxmlResourceReader::rethrow_stream_failure()
{
    std::rethrow_exception(std::exchange(stream_failure_, nullptr));
}

String LibxmlResourceReader::error_message()
{
    const xmlError* error = xmlGetLastError();
    if (error == nullptr || error->message == nullptr)
        return "unknown error";
    if (error->code == XML_ERR_DOCUMENT_END && !has_document_element())
        return "Document is empty or has no root element\n";
    return error->message;
}

bool LibxmlResourceReader::has_document_element()
{
    // From here on the reader leaves the document to us.
    if (document_ == nullptr)
        document_ = xmlTextReaderCurrentDoc(reader_);
    return document_ != nullptr && xmlDocGetRootElement(document_) != nullptr;
}

int LibxmlResourceReader::read_stream(void* context, char* buffer, int length)
{
    auto* self = static_cast<LibxmlResourceReader*>(context);
    // Nothing may be thrown through libxml2's C frames: keep it for read().
    try {
        const int count = self->resource_->read(buffer, length);
        return count <= 0 || self->screen_.take(buffer, static_cast<std::size_t>(count)) ? count : -1;
    } catch (...) {
        self->stream_failure_ = std::current_exception();
        return -1;
    }
}

} // namespace norv::xml
