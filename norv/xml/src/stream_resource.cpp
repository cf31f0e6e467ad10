/*
 * Loads a streamed document into objects by recursion. parse() makes a fresh reader and calls
 * ParseObject for the document itself; each call offers attributes, then child elements, to the
 * object's hooks, and a hook descends by calling ParseObject on the object it picks. The calls
 * share one reader, whose position says which element is being read. A false answer from a hook
 * ends the call with false, while malformed input and nesting that is too deep are thrown.
 */
#include "norv/xml/stream_resource.h"

#include "libxml_messages.h"
#include "libxml_resource_reader.h"
#include "norv/core/code_page.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"

namespace norv::xml {

namespace {

constexpr const char* parse_object = "norv::xml::StreamResourceImpl::ParseObject";

class NestingLevel {
public:
    explicit NestingLevel(int& nesting) : nesting_(nesting) { ++nesting_; }
    ~NestingLevel() { --nesting_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& nesting_;
};

} // namespace

StreamResourceImpl::StreamResourceImpl(resource::Resource* resource, const FilesystemString& name)
    : resource_(resource), name_(name)
{
}

StreamResourceImpl::~StreamResourceImpl() = default;

void StreamResourceImpl::start()
{
    // The old reader goes first: should making the new one throw, reader_ stays null and
    // ParseObject answers false.
    reader_.reset();
    reader_ = std::make_unique<LibxmlResourceReader>(resource_);
    nesting_ = 0;
    // The document's first bytes may already have been refused.
    if (!reader_->refusal().empty())
        fail_refused_document();
}

bool StreamResourceImpl::ParseObject(Object& object)
{
    if (reader_ == nullptr)
        return false;
    // Bounds the recursion, and with it the stack. The document-level call counts as the first
    // level.
    if (nesting_ == max_nesting)
        fail(String::format("Elements are nested more than %d levels deep", max_nesting));
    const NestingLevel level(nesting_);

    if (!read_attributes(object))
        return false;
    // An empty element such as <a/> has no end of its own in the reader, so looking for one would
    // run on into its siblings. At document level no node has been read yet: there are no
    // attributes, and reading goes straight to the children.
    if (!reader_->is_empty_element() && !read_children(object))
        return false;
    return object.OnEndNode(*this);
}

// Never returns; callers rely on that and have no path for carrying on after a failure.
void StreamResourceImpl::fail(const String& what) const
{
    if (name_.get_text().empty())
        throw Gluck(parse_object, what);
    throw GluckBadResource(parse_object, what, name_);
}

void StreamResourceImpl::fail_refused_document() const
{
    // libxml2 knows a refusal by the screen only as a failed read, so the screen's own reason
    // takes precedence over libxml2's message.
    const String& refusal = reader_->refusal();
    if (!refusal.empty())
        fail("error parsing resource (" + refusal + ")");
    fail("Libxml2 refused to parse document: " + reader_->error_message());
}

WString StreamResourceImpl::widen(const String& text) const
{
    WString wide;
    if (!convert::to_wide(text, wide))
        fail("Name or value is not valid UTF-8");
    return wide;
}

// Inlined into the attribute loop: most objects answer only in 8-bit text,
// and the UTF-16 facet's conversions stay out of the way.
inline bool StreamResourceImpl::ask_attribute(const Facets& facets, const String& name)
{
    // The UTF-16 facet is asked first, and a false from it passes the question on to the 8-bit
    // one. An object with neither facet refuses everything.
    if (facets.unicode != nullptr && ask_unicode_attribute(*facets.unicode, name))
        return true;
    return facets.ansi != nullptr && facets.ansi->OnAttribute(*this, name, attribute_value_);
}

bool StreamResourceImpl::ask_unicode_attribute(ObjectUnicode& object, const String& name)
{
    return object.OnAttribute(*this, widen(name), widen(attribute_value_));
}

bool StreamResourceImpl::read_attributes(Object& object)
{
    const Facets facets{object.unicode(), object.ansi()};
    const String* refused = nullptr;
    const int result = reader_->for_each_attribute([&](const String& name, const char* value) {
        // Copied into the same buffer while no hook keeps a share of it, so
        // values that are converted rather than kept cost no allocation.
        attribute_value_ = value;
        if (ask_attribute(facets, name))
            return true;
        // The name lives in the reader's cache, so the pointer still holds after the loop.
        refused = &name;
        return false;
    });
    if (result < 0)
        fail_refused_document();
    // Passing the current count makes refuse() see no earlier report, so a refused attribute is
    // logged here.
    return refused == nullptr || refuse(*refused, refusals_logged_);
}

// Inlined into the child loop, as ask_attribute into the attribute loop.
inline bool StreamResourceImpl::ask_node(const Facets& facets, const String& name)
{
    if (facets.unicode != nullptr && ask_unicode_node(*facets.unicode, name))
        return true;
    return facets.ansi != nullptr && facets.ansi->OnNode(*this, name);
}

bool StreamResourceImpl::ask_unicode_node(ObjectUnicode& object, const String& name)
{
    return object.OnNode(*this, widen(name));
}

bool StreamResourceImpl::read_children(Object& object)
{
    const Facets facets{object.unicode(), object.ansi()};
    for (;;) {
        const int result = reader_->read();
        if (result < 0)
            fail_refused_document();
        if (result == 0) {
            // The document-level call ends with the input; any other call
            // would leave its element unfinished.
            if (nesting_ == 1)
                return true;
            fail("Document ends inside an element");
        }
        const int type = reader_->node_type();
        // This must be the end of the object's own element. A hook that answers true for a
        // non-empty child therefore has to have read it through ParseObject, or the child's end
        // would be taken for this one.
        if (type == LibxmlResourceReader::end_element)
            return true;
        if (type != LibxmlResourceReader::element)
            continue;
        const String& name = reader_->element_name();
        // Taken before the hook runs, since the hook may descend and log a refusal itself. If <c>
        // is refused in <a><b><c/></b></a>, the innermost call logs "c" and raises the count from
        // 0 to 1; the calls further out still hold 0 and stay silent.
        const int logged_before = refusals_logged_;
        if (!ask_node(facets, name))
            return refuse(name, logged_before);
    }
}

// The answer is false in every case, so callers can return it directly.
bool StreamResourceImpl::refuse(const String& name, int logged_before)
{
    if (refusals_logged_ == logged_before) {
        ++refusals_logged_;
        // A load may run while no log exists; it fails all the same.
        try {
            logs::log() << name + "\n";
        } catch (const Gluck&) {
        }
    }
    return false;
}

StreamResource::StreamResource(resource::Resource* stream) : StreamResource(stream, FilesystemString()) {}

StreamResource::StreamResource(resource::Resource* stream, const FilesystemString& name)
    : impl_(std::make_unique<StreamResourceImpl>(stream, name))
{
}

StreamResource::~StreamResource() = default;

bool StreamResource::parse(Object& object)
{
    if (impl_->resource_ == nullptr)
        return false;
    // Set up before start(), because making the reader already reads the first bytes and may raise
    // messages.
    const LibxmlMessages messages;
    impl_->start();
    return impl_->ParseObject(object);
}

} // namespace norv::xml
