#pragma once
// The streaming XML reader over a resource stream. A load parses one Root
// (root.h) built with the target object and the expected document element;
// every object hook is handed the StreamResourceImpl as its parser.
//
// Loading is strict: an attribute or element that no object accepts, or an
// OnEndNode that answers false, fails the whole load. The refused name and a
// line end go to the log, when one exists. Malformed XML throws
// norv::GluckBadResource with libxml2's message and the resource's name, or a
// plain norv::Gluck when the parser was not given a name. A document that
// declares a DTD or entities, or holds more than limits.h allows, is refused
// the same way with "error parsing resource" and the reason, before libxml2
// reads the offending part. libxml2's own messages go to the log.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/resource/resource.h"
#include "norv/xml/object.h"

namespace norv::xml {

class LibxmlResourceReader;

class StreamResourceImpl {
public:
    StreamResourceImpl(resource::Resource* resource, const FilesystemString& name);
    virtual ~StreamResourceImpl();
    StreamResourceImpl(const StreamResourceImpl&) = delete;
    StreamResourceImpl& operator=(const StreamResourceImpl&) = delete;

    // Hands the attributes of the current element, then each child element,
    // to object, and answers its OnEndNode. The document-level call (before
    // the document element) ends at the end of input. At most max_nesting
    // calls are active at once.
    virtual bool ParseObject(Object& object);

    static constexpr int max_nesting = 256;

private:
    friend class StreamResource;

    // A fresh reader at the stream's current position.
    void start();

    // Throws what the reader's failures throw: see the top of this file.
    [[noreturn]] void fail(const String& what) const;
    [[noreturn]] void fail_refused_document() const;
    WString widen(const String& text) const;

    // An object's facets, looked up once per element rather than per name.
    struct Facets {
        ObjectUnicode* unicode;
        ObjectANSI* ansi;
    };

    bool read_attributes(Object& object);
    bool read_children(Object& object);
    // The attribute's value is in attribute_value_.
    bool ask_attribute(const Facets& facets, const String& name);
    bool ask_unicode_attribute(ObjectUnicode& object, const String& name);
    bool ask_node(const Facets& facets, const String& name);
    bool ask_unicode_node(ObjectUnicode& object, const String& name);
    // Logs the refused name unless a nested call has logged its own since.
    bool refuse(const String& name, int logged_before);

    resource::Resource* resource_;
    const FilesystemString name_;
    std::unique_ptr<LibxmlResourceReader> reader_;
    int nesting_ = 0;
    int refusals_logged_ = 0;
    // Kept from one attribute to the next for its buffer.
    String attribute_value_;
};

class StreamResource {
public:
    // The stream stays with the caller; null is allowed (parse answers false).
    // The name is the resource's, for the errors.
    explicit StreamResource(resource::Resource* stream);
    StreamResource(resource::Resource* stream, const FilesystemString& name);
    virtual ~StreamResource();
    StreamResource(const StreamResource&) = delete;
    StreamResource& operator=(const StreamResource&) = delete;

    // Parses from the stream's current position.
    virtual bool parse(Object& object);

private:
    std::unique_ptr<StreamResourceImpl> impl_;
};

} // namespace norv::xml
