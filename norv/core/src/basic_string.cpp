/*
 * Implements a reference-counted text for narrow and UTF-16 characters, in which each string is a
 * window, first_ to last_, into a buffer that several strings may share. Copies and substrings
 * take a reference instead of copying characters, and a window need not end in a zero. Edits that
 * add or move characters go through reserve(), which supplies an unshared buffer with enough room
 * and may move the text. Pointers into the string are therefore turned into offsets before it and
 * are stale afterwards. The splitting functions at the end return such windows into the text they
 * are given.
 */
#include "norv/core/basic_string.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <new>

#include "norv/core/code_page.h"
#include "norv/core/number_format.h"
#include "platform/text.h"

namespace norv {

template <class C>
BasicString<C>::BasicString(const C* text) : BasicString(text, text + std::char_traits<C>::length(text))
{
}

// Copies the characters into a buffer of its own, so the result never depends on the source range,
// which may lie inside another string.
template <class C>
BasicString<C>::BasicString(const C* first, const C* last)
{
    const size_type n = static_cast<size_type>(last - first);
    buffer_ = allocate(n);
    first_ = characters(buffer_);
    last_ = std::copy(first, last, first_);
    *last_ = C();
}

// Shares the other string's buffer and takes over its window; no character is copied and nothing
// is allocated, which is what lets this be noexcept.
template <class C>
BasicString<C>& BasicString<C>::operator=(const BasicString& other) noexcept
{
    if (this != &other) {
        retain(other.buffer_);
        release(buffer_);
        buffer_ = other.buffer_;
        first_ = other.first_;
        last_ = other.last_;
    }
    return *this;
}

template <class C>
void BasicString<C>::assign_copy(const C* first, const C* last)
{
    // A source inside this string's own buffer is copied out first, because reserve() could free
    // it or the copy could overwrite it.
    if (owns(first)) {
        *this = BasicString(first, last);
        return;
    }
    const size_type n = static_cast<size_type>(last - first);
    // With the window emptied, reserve() has nothing to carry over if it must allocate. Should
    // that allocation throw, the string is left empty.
    last_ = first_; // the old text is not kept
    C* out = reserve(n);
    last_ = std::copy(first, last, out);
    *last_ = C();
}

template <class C>
detail::StringBuffer* BasicString<C>::allocate(size_type n)
{
    // Whole 4-byte units with room for the terminator: 5 narrow characters need 6 bytes, and 6 / 4
    // + 1 gives 2 units, or 8 bytes.
    const size_type units = (n + 1) * sizeof(C) / 4 + 1;
    void* block = ::operator new(sizeof(detail::StringBuffer) + units * 4);
    auto* buffer = static_cast<detail::StringBuffer*>(block);
    buffer->capacity = static_cast<std::uint32_t>(units);
    buffer->references = 1;
    return buffer;
}

template <class C>
void BasicString<C>::release(detail::StringBuffer* buffer) noexcept
{
    if (!is_counted(buffer))
        return;
    // A sole owner frees without the locked decrement: no other string holds
    // the buffer, so none can take a reference to it meanwhile.
    if (std::atomic_ref<std::int32_t>(buffer->references).load(std::memory_order_acquire) == 1 ||
        platform::interlocked_decrement(&buffer->references) == 0)
        ::operator delete(buffer);
}

// Returns the window's start in a buffer that is unshared and holds n characters plus a
// terminator. n must be at least size(), since the whole current text is copied when a new buffer
// is made.
template <class C>
C* BasicString<C>::reserve(size_type n)
{
    const size_type capacity = capacity_of(buffer_);
    // Characters before the window are not reclaimed, so a window that starts late in its buffer
    // has less room.
    const size_type room = capacity - static_cast<size_type>(first_ - characters(buffer_));
    if (n < room && !is_shared())
        return first_;

    // A buffer that is merely shared is copied at the size asked for; one that is too small grows
    // by at least half, so repeated appends do not reallocate each time. With capacity 16 and n =
    // 20 the new one is made for 24.
    detail::StringBuffer* copy = allocate(n < room ? n : std::max(n, capacity + capacity / 2));
    C* out = characters(copy);
    C* end = std::copy(first_, last_, out);
    *end = C();
    release(buffer_);
    buffer_ = copy;
    first_ = out;
    last_ = end;
    return first_;
}

// A window may stop in the middle of a longer text, so the zero is supplied only on demand. In a
// shared buffer writing it would cut into another string's text, hence the copy there.
template <class C>
const C* BasicString<C>::c_str()
{
    if (*last_ == C())
        return first_;
    if (is_shared())
        return reserve(size());
    *last_ = C();
    return first_;
}

template <class C>
void BasicString<C>::resize(size_type n, C c)
{
    const size_type old_size = size();
    // Shrinking only moves the window's end, so it is fine on a shared buffer; c_str() adds the
    // terminator later if needed.
    if (n <= old_size) {
        last_ = first_ + n;
        return;
    }
    C* out = reserve(n);
    std::fill(out + old_size, out + n, c);
    last_ = out + n;
    *last_ = C();
}

template <class C>
BasicString<C>& BasicString<C>::append(const C* first, const C* last)
{
    // The extra reference also marks the buffer as shared, so reserve() makes a new one and the
    // source range stays unchanged while it is read.
    if (owns(first)) {
        // The source must outlive the copy that reserve() makes.
        const BasicString keep(*this);
        return append_outside(first, last);
    }
    return append_outside(first, last);
}

template <class C>
BasicString<C>& BasicString<C>::append_outside(const C* first, const C* last)
{
    // Taken as an offset, because reserve() may replace first_ and last_.
    const size_type old_size = size();
    C* out = reserve(old_size + static_cast<size_type>(last - first));
    last_ = std::copy(first, last, out + old_size);
    *last_ = C();
    return *this;
}

template <class C>
BasicString<C>& BasicString<C>::operator+=(const C* text)
{
    return append(text, text + std::char_traits<C>::length(text));
}

template <class C>
BasicString<C>& BasicString<C>::operator+=(const BasicString& other)
{
    return append(other.first_, other.last_);
}

// The text has the "%g" form, so six significant digits survive: 1234567.0 appends "1.23457e+06".
template <class C>
BasicString<C>& BasicString<C>::operator+=(double value)
    requires std::same_as<C, char>
{
    char text[56];
    const int n = convert::format_double(text, value);
    if (n > 0)
        append(text, text + n);
    return *this;
}

template <class C>
BasicString<C>& BasicString<C>::append_int(int value)
    requires std::same_as<C, char>
{
    char text[56];
    const int n = convert::format_int(text, value);
    if (n > 0)
        append(text, text + n);
    return *this;
}

// Converts into a separate string first, so a failed conversion leaves this one unchanged.
template <class C>
bool BasicString<C>::append(const BasicString<char>& narrow)
    requires std::same_as<C, char16_t>
{
    WString wide;
    if (!convert::to_wide(narrow, wide))
        return false;
    *this += wide;
    return true;
}

template <class C>
bool BasicString<C>::assign_wide(const char16_t* first, const char16_t* last)
    requires std::same_as<C, char>
{
    return convert::to_narrow(first, last, *this);
}

template <class C>
BasicString<C> BasicString<C>::format(const char* pattern, ...)
    requires std::same_as<C, char>
{
    char text[512];
    std::va_list arguments;
    va_start(arguments, pattern);
    const int n = platform::vformat(text, sizeof text, pattern, arguments);
    va_end(arguments);
    if (n <= 0)
        return BasicString();
    // A longer result is cut to the 511 characters that fit beside the terminator: n = 600 yields
    // 511.
    return BasicString(text, text + std::min<size_type>(static_cast<size_type>(n), sizeof text - 1));
}

// Returns a window on the same buffer, with both arguments clamped to the text. Comparing n with
// length - pos instead of adding first keeps npos from overflowing: size 5, pos 3, n = npos ends
// at 5.
template <class C>
BasicString<C> BasicString<C>::substr(size_type pos, size_type n) const
{
    const size_type length = size();
    pos = std::min(pos, length);
    BasicString window(*this);
    window.first_ = first_ + pos;
    window.last_ = first_ + (n > length - pos ? length : pos + n);
    return window;
}

template <class C>
typename BasicString<C>::size_type BasicString<C>::find(const C* s, size_type pos, size_type n) const
{
    const size_type length = size();
    // The order matters: length - pos is unsigned and would wrap if pos were beyond the end.
    if (pos > length || n > length - pos)
        return npos;
    if (n == 0)
        return pos;
    const C* found = std::search(first_ + pos, last_, s, s + n);
    // A non-empty match cannot start at last_, so that value clearly means none.
    return found == last_ ? npos : static_cast<size_type>(found - first_);
}

template <class C>
typename BasicString<C>::size_type BasicString<C>::find(const C* text, size_type pos) const
{
    return find(text, pos, std::char_traits<C>::length(text));
}

template <class C>
typename BasicString<C>::size_type BasicString<C>::rfind(const C* s, size_type pos, size_type n) const
{
    const size_type length = size();
    if (n > length)
        return npos;
    // Starts at the last place where n characters still fit and walks down: "abc" in "abcabc" with
    // pos = npos starts at 6 - 3 = 3 and matches there. Zero is tested before the decrement
    // because the index is unsigned.
    for (size_type at = std::min(pos, length - n);; --at) {
        if (std::char_traits<C>::compare(first_ + at, s, n) == 0)
            return at;
        if (at == 0)
            return npos;
    }
}

// Only the sign of the result has a meaning: a differing character gives -1 or 1, but a common
// prefix gives the difference in length, so "abc" against "a" gives 2.
template <class C>
int BasicString<C>::compare(size_type pos, size_type count, const C* s, size_type text_count) const
{
    pos = std::min(pos, size());
    count = std::min(count, size() - pos);
    const size_type common = std::min(count, text_count);
    for (size_type i = 0; i < common; ++i) {
        if (first_[pos + i] != s[i])
            return std::char_traits<C>::lt(first_[pos + i], s[i]) ? -1 : 1;
    }
    // The lengths differ by far less than an int can hold for any real text.
    return static_cast<int>(static_cast<std::ptrdiff_t>(count) - static_cast<std::ptrdiff_t>(text_count));
}

// Closes the gap by moving the tail down: erasing 2 characters at 1 from "abcdef" moves "def" from
// 3 to 1 and leaves "adef".
template <class C>
BasicString<C>& BasicString<C>::erase(size_type pos, size_type n)
{
    const size_type length = size();
    pos = std::min(pos, length);
    const size_type stop = n > length - pos ? length : pos + n;
    C* out = reserve(length);
    last_ = std::copy(out + stop, out + length, out + pos);
    *last_ = C();
    return *this;
}

// Turns a pointer into an offset, clamping one outside the window to its nearer end. std::less
// orders even pointers into unrelated buffers, which a plain < does not guarantee.
template <class C>
typename BasicString<C>::size_type BasicString<C>::position_of(const C* p) const
{
    if (std::less<const C*>()(p, first_))
        return 0;
    return std::less<const C*>()(last_, p) ? size() : static_cast<size_type>(p - first_);
}

template <class C>
C* BasicString<C>::erase(const C* first, const C* last)
{
    const size_type pos = position_of(first);
    // A reversed range becomes an empty one instead of a wrapped length.
    const size_type stop = std::max(pos, position_of(last));
    erase(pos, stop - pos);
    return first_ + pos;
}

template <class C>
C* BasicString<C>::insert(const C* where, const C* first, const C* last)
{
    if (owns(first)) {
        const BasicString piece(first, last);
        return insert(where, piece.first_, piece.last_);
    }
    const size_type pos = position_of(where);
    const size_type count = static_cast<size_type>(last - first);
    const size_type length = size();
    C* out = reserve(length + count);
    // Opens the gap from the back, since the tail overlaps its new place: inserting "bc" at 1 in
    // "adef" moves "def" from 1 to 3.
    std::copy_backward(out + pos, out + length, out + length + count);
    std::copy(first, last, out + pos);
    last_ = out + length + count;
    *last_ = C();
    return out + pos;
}

// Exactly two characters at pos give way to the text, whatever its length: "xyz" at 1 in "a%1b"
// gives "axyzb". Fewer go when the string ends sooner.
template <class C>
void BasicString<C>::replace(size_type pos, const BasicString& with)
{
    const BasicString keep(with); // `with` may be this very string
    pos = std::min(pos, size());
    erase(pos, 2);
    insert(first_ + pos, keep.first_, keep.last_);
}

// The member definitions are in this source file, so only these two character types can be linked
// against; members whose requires clause rejects the type are left out.
template class BasicString<char>;
template class BasicString<char16_t>;

std::vector<char> to_char_vector(const String& s)
{
    return std::vector<char>(s.begin(), s.end());
}

// Any one of the delimiter characters ends a piece. Empty pieces between delimiters are kept but a
// trailing one is not: "a,,b," gives "a", "" and "b".
std::vector<String> split(const std::vector<char>& delimiters, const String& text)
{
    std::vector<String> pieces;
    const char* start = text.begin();
    for (const char* p = text.begin(); p != text.end(); ++p) {
        if (std::find(delimiters.begin(), delimiters.end(), *p) != delimiters.end()) {
            pieces.push_back(text.substr(static_cast<String::size_type>(start - text.begin()),
                                         static_cast<String::size_type>(p - start)));
            start = p + 1;
        }
    }
    if (start != text.end())
        pieces.push_back(text.substr(static_cast<String::size_type>(start - text.begin())));
    return pieces;
}

// Here the whole delimiter must match, and the rest is added even when empty: "a,,b," gives "a",
// "", "b" and "".
std::vector<String> split(const String& text, const String& delimiter)
{
    std::vector<String> pieces;
    // An empty delimiter would be found at every start without advancing it, and the loop would
    // never end.
    if (delimiter.empty())
        return pieces;
    String::size_type start = 0;
    for (String::size_type at; (at = text.find(delimiter, start)) != String::npos; start = at + delimiter.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace norv
