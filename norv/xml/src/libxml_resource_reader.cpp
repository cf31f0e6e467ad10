#include "libxml_resource_reader.h"

#include <utility>

#include <libxml/xmlerror.h>

#include "norv/core/gluck.h"

namespace norv::xml {

LibxmlResourceReader::LibxmlResourceReader(resource::Resource* resource) : resource_(resource)
{
    // An error left from earlier work must not be reported as this document's.
    xmlResetLastError();
    reader_ = xmlReaderForIO(read_stream, nullptr, this, nullptr, nullptr, XML_PARSE_RECOVER);
    // libxml2 reads the first bytes already.
    if (stream_failure_) {
        xmlFreeTextReader(reader_);
        std::rethrow_exception(stream_failure_);
    }
    if (reader_ == nullptr)
        throw Gluck("norv::xml::LibxmlResourceReader::LibxmlResourceReader", "Failed to create libxml reader");
}

LibxmlResourceReader::~LibxmlResourceReader()
{
    xmlFreeTextReader(reader_);
}

int LibxmlResourceReader::read()
{
    const int result = xmlTextReaderRead(reader_);
    if (stream_failure_)
        std::rethrow_exception(std::exchange(stream_failure_, nullptr));
    return result;
}

String LibxmlResourceReader::last_error()
{
    const xmlError* error = xmlGetLastError();
    if (error == nullptr || error->message == nullptr)
        return "unknown error";
    return error->message;
}

int LibxmlResourceReader::read_stream(void* context, char* buffer, int length)
{
    auto* self = static_cast<LibxmlResourceReader*>(context);
    // Nothing may be thrown through libxml2's C frames: keep it for read().
    try {
        return self->resource_->read(buffer, length);
    } catch (...) {
        self->stream_failure_ = std::current_exception();
        return -1;
    }
}

} // namespace norv::xml
