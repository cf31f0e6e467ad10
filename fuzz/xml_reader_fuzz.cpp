// Loads any bytes through the streaming reader into objects that accept every
// element and attribute, in both facets. The first byte picks how many bytes
// the stream hands out at a time (0: as many as asked), so the screen in
// front of libxml2 sees the document cut in every way.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "norv/core/gluck.h"
#include "norv/resource/resource.h"
#include "norv/xml/object.h"
#include "norv/xml/stream_resource.h"

namespace {

class Pieces : public norv::resource::Resource {
public:
    Pieces(const std::uint8_t* data, int size, int piece) : data_(data), size_(size), piece_(piece) {}

    int read(char* buffer, int count) override
    {
        const int n = std::min({count, size_ - position_, piece_ > 0 ? piece_ : count});
        if (n <= 0) return 0;
        std::memcpy(buffer, data_ + position_, static_cast<std::size_t>(n));
        position_ += n;
        return n;
    }
    int skip(int) override { return 0; }
    bool is_valid() override { return true; }
    int get_size() override { return size_; }
    int get_position() override { return position_; }
    void set_position(int position) override { position_ = std::clamp(position, 0, size_); }

private:
    const std::uint8_t* data_;
    int size_;
    int piece_;
    int position_ = 0;
};

// The wide facet takes names of even length, the 8-bit one the rest.
class Anything : public norv::xml::ObjectANSI, public norv::xml::ObjectUnicode {
public:
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String&) override
    {
        Anything child;
        return parser.ParseObject(child);
    }
    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String&, const norv::String&) override
    {
        return true;
    }
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::WString& name) override
    {
        if (name.size() % 2 != 0) return false;
        Anything child;
        return parser.ParseObject(child);
    }
    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::WString& name, const norv::WString&) override
    {
        return name.size() % 2 == 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > (1u << 26)) return 0;
    Pieces stream(data + 1, static_cast<int>(size - 1), data[0] % 16);
    norv::xml::StreamResource parser(&stream, norv::FilesystemString("fuzz.xml", true));
    Anything document;
    try {
        parser.parse(document);
    } catch (const norv::Gluck&) {
        // Refused or malformed: a clear error is all we ask.
    }
    return 0;
}
