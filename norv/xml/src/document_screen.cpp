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
        if (!after_open_ && !after_bang_ && expected_ == nullptr) {
            p = skip_plain_blocks(p, end);
            if (equals_ > max_attributes_per_element) {
                refuse_attributes();
                return;
            }
            if (p == end)
                return;
        }
        take_unit(*p++);
    }
}

static_assert(std::endian::native == std::endian::little, "blocks are read little-endian");

const unsigned char* DocumentScreen::skip_plain_blocks(const unsigned char* p, const unsigned char* end)
{
    // Sixteen bytes compared at once (SSE2 or NEON): a byte that matches
    // becomes 0xff in the mask.
    using Block = unsigned char __attribute__((vector_size(16)));
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    // The matches in one half of a mask (at most eight) summed in its top byte.
    const auto count = [](std::uint64_t half) { return static_cast<int>(((half & ones) * ones) >> 56); };
    for (; end - p >= 16; p += 16) {
        Block block;
        std::memcpy(&block, p, sizeof block);
        const auto stops = (block == '<') | (block == 0);
        const auto equals = block == '=';
        std::uint64_t stop[2];
        std::uint64_t equal[2];
        std::memcpy(stop, &stops, sizeof stop);
        std::memcpy(equal, &equals, sizeof equal);
        if ((stop[0] | stop[1]) != 0) {
            // Count only the '=' before the first stop; the first byte is
            // the lowest.
            const int half = stop[0] != 0 ? 0 : 1;
            const std::uint64_t before = (std::uint64_t{1} << (std::countr_zero(stop[half]) & ~7)) - 1;
            equals_ += (half == 1 ? count(equal[0]) : 0) + count(equal[half] & before);
            return p + 8 * half + std::countr_zero(stop[half]) / 8;
        }
        equals_ += count(equal[0]) + count(equal[1]);
    }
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
