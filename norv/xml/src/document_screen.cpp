#include "document_screen.h"

#include <bit>
#include <cstring>

#include "norv/xml/limits.h"

namespace norv::xml {

bool DocumentScreen::take(const char* bytes, std::size_t count)
{
    if (!refusal_.empty())
        return false;
    if (count > static_cast<std::size_t>(max_document_bytes) - total_) {
        refuse(String::format("the document is larger than %d bytes", max_document_bytes));
        return false;
    }
    total_ += count;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* end = p + count;
    while (p != end && units_ == Units::undecided)
        take_byte(*p++);
    if (!refusal_.empty())
        return false;
    if (units_ == Units::bytes) {
        take_bytes(p, end);
    } else {
        while (p != end && refusal_.empty())
            take_byte(*p++);
    }
    return refusal_.empty();
}

void DocumentScreen::take_bytes(const unsigned char* p, const unsigned char* end)
{
    while (p != end && refusal_.empty()) {
        if (after_open_ || after_bang_ || expected_ != nullptr) {
            take_unit(*p++);
            continue;
        }
        p = skip_plain_blocks(p, end);
        if (equals_ > max_attributes_per_element) {
            refuse_attributes();
            return;
        }
        if (p == end)
            return;
        take_unit(*p++);
    }
}

static_assert(std::endian::native == std::endian::little, "blocks are read little-endian");

namespace {

// Sixteen bytes handled at once (SSE2 or NEON). A comparison gives 0xff in
// each byte that matches.
using Block = unsigned char __attribute__((vector_size(16)));

// The bytes of a block (each at most 255) summed.
int sum(Block block)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &block, sizeof halves);
    int total = 0;
    for (std::uint64_t half : halves) {
        half = (half & 0x00ff00ff00ff00ffull) + ((half >> 8) & 0x00ff00ff00ff00ffull);
        total += static_cast<int>((half * 0x0001000100010001ull) >> 48);
    }
    return total;
}

// The matches among the bytes of a comparison's half (at most eight).
int matches(std::uint64_t half)
{
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    return static_cast<int>(((half & ones) * ones) >> 56);
}

} // namespace

const unsigned char* DocumentScreen::skip_plain_blocks(const unsigned char* p, const unsigned char* end)
{
    // '=' are counted in each byte of counts, which is summed before any of
    // them can pass 255.
    Block counts{};
    int blocks = 0;
    while (end - p >= 16) {
        Block block;
        std::memcpy(&block, p, sizeof block);
        const auto equals = (Block)(block == '=');
        const auto stops = (Block)((block == '<') | (block == 0));
        std::uint64_t stop[2];
        std::memcpy(stop, &stops, sizeof stop);
        if ((stop[0] | stop[1]) == 0) {
            counts -= equals;
            if (++blocks == 255) {
                equals_ += sum(counts);
                counts = Block{};
                blocks = 0;
            }
            p += 16;
            continue;
        }
        // Only the '=' before the first stop count; the first byte is the
        // lowest.
        std::uint64_t equal[2];
        std::memcpy(equal, &equals, sizeof equal);
        const int half = stop[0] != 0 ? 0 : 1;
        const int bit = std::countr_zero(stop[half]);
        equals_ += sum(counts) + (half == 1 ? matches(equal[0]) : 0) +
                   matches(equal[half] & ((std::uint64_t{1} << bit) - 1));
        counts = Block{};
        blocks = 0;
        p += 8 * half + bit / 8;
        // A tag's '<' and the first byte of its name need no more than this;
        // anything else is the caller's.
        if (*p != '<' || end - p < 2 || p[1] == '!' || p[1] == '<' || p[1] == '=' || p[1] == 0 ||
            equals_ > max_attributes_per_element)
            return p;
        equals_ = 0;
        p += 2;
    }
    equals_ += sum(counts);
    return p;
}

void DocumentScreen::decide(const unsigned char* head)
{
    const auto starts = [head](unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
        return head[0] == a && head[1] == b && head[2] == c && head[3] == d;
    };
    units_ = Units::bytes;
    // UCS-4 holds NUL bytes, which bytes refuse; EBCDIC has none.
    if (starts(0x4c, 0x6f, 0xa7, 0x94))
        refuse("the document is neither UTF-8 nor UTF-16");
    else if (starts(0x00, '<', 0x00, '?') || (head[0] == 0xfe && head[1] == 0xff))
        units_ = Units::utf16_big;
    else if (starts('<', 0x00, '?', 0x00) || (head[0] == 0xff && head[1] == 0xfe))
        units_ = Units::utf16_little;
}

void DocumentScreen::take_byte(unsigned char byte)
{
    switch (units_) {
    case Units::undecided:
        head_[head_size_++] = byte;
        if (head_size_ == 4) {
            decide(head_);
            for (int i = 0; i < 4 && refusal_.empty(); ++i)
                take_byte(head_[i]);
        }
        return;
    case Units::bytes:
        take_unit(byte);
        return;
    case Units::utf16_big:
    case Units::utf16_little:
        if (high_or_low_ < 0) {
            high_or_low_ = byte;
            return;
        }
        take_unit(units_ == Units::utf16_big ? (static_cast<std::uint32_t>(high_or_low_) << 8) | byte
                                             : (static_cast<std::uint32_t>(byte) << 8) | high_or_low_);
        high_or_low_ = -1;
        return;
    }
}

void DocumentScreen::take_unit(std::uint32_t unit)
{
    if (unit == 0) {
        refuse_nul();
        return;
    }
    if (expected_ != nullptr) {
        if (unit != static_cast<unsigned char>(*expected_)) {
            refuse("the document declares a DTD or entities");
            return;
        }
        if (*++expected_ == '\0')
            expected_ = nullptr;
    } else if (after_bang_) {
        // Comments and CDATA sections are the only markup "<!" may open
        // outside a DTD.
        if (unit == '-')
            expected_ = "-";
        else if (unit == '[')
            expected_ = "CDATA[";
        else
            refuse("the document declares a DTD or entities");
    }
    after_bang_ = after_open_ && unit == '!';
    after_open_ = unit == '<';
    if (unit == '<') {
        equals_ = 0;
    } else if (unit == '=' && ++equals_ > max_attributes_per_element) {
        refuse_attributes();
    }
}

void DocumentScreen::refuse_nul()
{
    refuse("the document holds a NUL character");
}

void DocumentScreen::refuse_attributes()
{
    refuse(String::format("an element has more than %d attributes", max_attributes_per_element));
}

void DocumentScreen::refuse(const String& why)
{
    if (refusal_.empty())
        refusal_ = why;
}

} // namespace norv::xml
