#include "document_screen.h"

#include <algorithm>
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
        p = skip_plain(p, end);
        if (equals_ > max_attributes_per_element) {
            refuse_attributes();
            return;
        }
        if (p == end)
            return;
        take_unit(*p++);
    }
}

namespace {

const unsigned char* find(const unsigned char* from, const unsigned char* to, unsigned char byte)
{
    return static_cast<const unsigned char*>(std::memchr(from, byte, static_cast<std::size_t>(to - from)));
}

// The '=' in [p, end), sixteen bytes at a time.
int count_equals(const unsigned char* p, const unsigned char* end)
{
    using Bytes = unsigned char __attribute__((vector_size(16)));
    int total = 0;
    while (end - p >= 16) {
        // A lane counts at most 255 blocks before the lanes are added up.
        const unsigned char* run_end = p + 16 * std::min<std::ptrdiff_t>((end - p) / 16, 255);
        Bytes counts = {};
        for (; p != run_end; p += 16) {
            Bytes bytes;
            std::memcpy(&bytes, p, sizeof bytes);
            // An equal lane is all ones: subtracting it adds one.
            counts -= reinterpret_cast<Bytes>(bytes == '=');
        }
        for (int i = 0; i < 16; ++i)
            total += counts[i];
    }
    return total + static_cast<int>(std::count(p, end, '='));
}

} // namespace

const unsigned char* DocumentScreen::skip_quiet_stretch(const unsigned char* p, const unsigned char* end)
{
    // A '<' at the very end is the caller's: its next byte is not here yet.
    const unsigned char* stop = end != p && end[-1] == '<' ? end - 1 : end;
    if (find(p, stop, '!') != nullptr)
        return nullptr;
    const int equals = count_equals(p, stop);
    if (equals_ + equals > max_attributes_per_element)
        return nullptr;
    const auto* last_open = static_cast<const unsigned char*>(memrchr(p, '<', static_cast<std::size_t>(stop - p)));
    equals_ = last_open != nullptr ? count_equals(last_open + 1, stop) : equals_ + equals;
    return stop;
}

const unsigned char* DocumentScreen::skip_plain(const unsigned char* p, const unsigned char* end)
{
    // A NUL and what follows it are the caller's.
    const unsigned char* nul = find(p, end, 0);
    const unsigned char* plain_end = nul != nullptr ? nul : end;
    if (const unsigned char* stop = skip_quiet_stretch(p, plain_end))
        return stop;
    // The '=' from `counted` on are not in equals_ yet. There are no more of
    // them than bytes, so a stretch is only counted once it is long enough
    // to pass the bound: most tags are far shorter and never are.
    const unsigned char* counted = p;
    const auto count_up_to = [&](const unsigned char* to) {
        equals_ += static_cast<int>(std::count(counted, to, '='));
        counted = to;
    };
    for (;;) {
        const unsigned char* open = find(p, plain_end, '<');
        const unsigned char* stop = open != nullptr ? open : plain_end;
        if (equals_ + (stop - counted) > max_attributes_per_element)
            count_up_to(stop);
        // A tag's '<' and the first byte of its name need no more than this;
        // anything else is the caller's.
        if (open == nullptr || plain_end - open < 2 || open[1] == '!' || open[1] == '<' || open[1] == '=' ||
            equals_ > max_attributes_per_element) {
            count_up_to(stop);
            return stop;
        }
        equals_ = 0;
        p = open + 2;
        counted = p;
    }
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
