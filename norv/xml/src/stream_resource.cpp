#include "norv/xml/stream_resource.h"

#include "libxml_resource_reader.h"
#include "norv/core/code_page.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"

namespace norv::xml {

namespace {

constexpr const char* parse_object = "norv::xml::StreamResourceImpl::ParseObject";

WString widen(const String& text)
{
    WString wide;
    if (!convert::to_wide(text, wide))
        throw Gluck(parse_object, "Name or value is not valid UTF-8");
    return wide;
}

[[noreturn]] void throw_refused_document()
{
    throw Gluck(parse_object, "Libxml2 refused to parse document: " + LibxmlResourceReader::last_error());
}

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

StreamResourceImpl::StreamResourceImpl(resource::Resource* resource) : resource_(resource) {}

StreamResourceImpl::~StreamResourceImpl() = default;

void StreamResourceImpl::start()
{
    reader_.reset();
    reader_ = std::make_unique<LibxmlResourceReader>(resource_);
    nesting_ = 0;
}

bool StreamResourceImpl::ParseObject(Object& object)
{
    if (reader_ == nullptr)
        return false;
    if (nesting_ == max_nesting)
        throw Gluck(parse_object, String::format("Elements are nested more than %d levels deep", max_nesting));
    const NestingLevel level(nesting_);

    if (!read_attributes(object))
        return false;
    if (!reader_->is_empty_element() && !read_children(object))
        return false;
    return object.OnEndNode(*this);
}

bool StreamResourceImpl::read_attributes(Object& object)
{
    if (!reader_->has_attributes())
        return true;
    for (;;) {
        const int result = reader_->move_to_next_attribute();
        if (result < 0)
            throw_refused_document();
        if (result == 0)
            break;
        const String& name = reader_->name();
        // Copied into the same buffer while no hook keeps a share of it, so
        // values that are converted rather than kept cost no allocation.
        attribute_value_ = reader_->value();
        if (!ask_attribute(object, name))
            return refuse(name, refusals_logged_);
    }
    reader_->move_to_element();
    return true;
}

bool StreamResourceImpl::read_children(Object& object)
{
    for (;;) {
        const int result = reader_->read();
        if (result < 0)
            throw_refused_document();
        if (result == 0) {
            // The document-level call ends with the input; any other call
            // would leave its element unfinished.
            if (nesting_ == 1)
                return true;
            throw Gluck(parse_object, "Document ends inside an element");
        }
        const int type = reader_->node_type();
        if (type == LibxmlResourceReader::end_element)
            return true;
        if (type != LibxmlResourceReader::element)
            continue;
        const String& name = reader_->name();
        const int logged_before = refusals_logged_;
        if (!ask_node(object, name))
            return refuse(name, logged_before);
    }
}

bool StreamResourceImpl::ask_attribute(Object& object, const String& name)
{
    if (ObjectUnicode* wide = object.unicode()) {
        if (wide->OnAttribute(*this, widen(name), widen(attribute_value_)))
            return true;
    }
    ObjectANSI* ansi = object.ansi();
    return ansi != nullptr && ansi->OnAttribute(*this, name, attribute_value_);
}

bool StreamResourceImpl::ask_node(Object& object, const String& name)
{
    if (ObjectUnicode* wide = object.unicode()) {
        if (wide->OnNode(*this, widen(name)))
            return true;
    }
    ObjectANSI* ansi = object.ansi();
    return ansi != nullptr && ansi->OnNode(*this, name);
}

bool StreamResourceImpl::refuse(const String& name, int logged_before)
{
    if (refusals_logged_ == logged_before) {
        logs::log() << name + "\n";
        ++refusals_logged_;
    }
    return false;
}

StreamResource::StreamResource(resource::Resource* stream) : impl_(std::make_unique<StreamResourceImpl>(stream)) {}

StreamResource::~StreamResource() = default;

bool StreamResource::parse(Object& object)
{
    if (impl_->resource_ == nullptr)
        return false;
    impl_->start();
    return impl_->ParseObject(object);
}

} // namespace norv::xml
