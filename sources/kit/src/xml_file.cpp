/*
 * Reads an XML resource whole into memory and parses it into a document the caller owns. The
 * optional loader returns null only when the resource cannot be opened; one that opens but cannot
 * be read or parsed throws from either loader. The required loader is built on the optional one
 * and turns its null into an exception.
 */
#include "quobble/kit/xml_file.h"

#include <vector>

#include "norv/core/gluck.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/limits.h"
#include "norv/xml/open_document.h"

namespace {

std::unique_ptr<norv::xml::parser::Document> parse(norv::resource::Resource& stream,
                                                   const norv::FilesystemString& name, const char* where)
{
    const int size = stream.get_size();
    // The parser refuses larger documents anyway; checked first so that no
    // buffer is made for them.
    if (!stream.is_valid() || size < 0 || size > norv::xml::max_document_bytes)
        throw norv::GluckBadResource(where, "Resource could not be read whole", name);
    // The check above has ruled out a negative size, which this cast would turn into an enormous
    // allocation.
    std::vector<char> bytes(static_cast<std::size_t>(size));
    // A short read is an error, so a truncated text is not parsed: 480 bytes out of 500 throws.
    if (stream.read(bytes.data(), size) != size)
        throw norv::GluckBadResource(where, "Resource could not be read whole", name);
    auto document = std::make_unique<norv::xml::parser::Document>(bytes.data(), size);
    // A document without a root is how a failed parse shows here, so callers can use the root
    // without testing it.
    if (!document->GetRoot())
        throw norv::GluckBadResource(where, "error parsing resource", name);
    return document;
}

} // namespace

std::unique_ptr<norv::xml::parser::Document> LoadXmlFile(const norv::FilesystemString& name, const char* where)
{
    std::unique_ptr<norv::xml::parser::Document> document = LoadOptionalXmlFile(name, where);
    if (!document)
        throw norv::GluckBadResource(where, "Resource not found", name);
    return document;
}

std::unique_ptr<norv::xml::parser::Document> LoadOptionalXmlFile(const norv::FilesystemString& name,
                                                                 const char* where)
{
    const std::unique_ptr<norv::resource::Resource> stream = norv::xml::open_document(name);
    if (!stream)
        return nullptr;
    return parse(*stream, name, where);
}
