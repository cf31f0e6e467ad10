#pragma once
// The engine's strings: 8-bit text (UTF-8) and UTF-16 text with cheap copies.
//
// A string is a window [first, last) into a reference-counted character buffer.
// Copies, substrings and split pieces share the buffer; every write goes through
// reserve(), which takes a private copy first when the buffer is shared. Counts
// change with interlocked operations, so strings may be copied and released on
// any thread; one string object is never written from two threads at once.

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/atomic.h"

namespace norv {

namespace detail {

// Header of a character buffer; the characters follow it. Capacity counts
// 4-byte units of character room, terminator included.
struct StringBuffer {
    std::uint32_t capacity;
    std::int32_t references;
};

// The one buffer every empty string holds. It is never counted, so the many
// empty strings cost no interlocked operation; its count stays at 2 so that
// it always reads as shared and is never written.
struct EmptyStringBuffer {
    StringBuffer header;
    std::uint32_t zero;
};
inline constinit EmptyStringBuffer empty_string_buffer{{1, 2}, 0};

} // namespace detail

template <class C>
class BasicString;

using String = BasicString<char>;
using WString = BasicString<char16_t>;

template <class C>
class BasicString {
public:
    using value_type = C;
    using size_type = std::size_t;

    // "Not found", the same for both character types.
    static constexpr size_type npos = 0x3fffffff;

    BasicString() noexcept
        : buffer_(&detail::empty_string_buffer.header), first_(characters(buffer_)), last_(first_)
    {
    }
    BasicString(const C* text);
    BasicString(const C* first, const C* last);
    BasicString(const BasicString& other) noexcept
        : buffer_(other.buffer_), first_(other.first_), last_(other.last_)
    {
        retain(buffer_);
    }
    ~BasicString() { release(buffer_); }

    BasicString& operator=(const BasicString& other) noexcept;
    // Swaps buffers: the old text goes with the temporary, no count changes.
    BasicString& operator=(BasicString&& other) noexcept
    {
        std::swap(buffer_, other.buffer_);
        std::swap(first_, other.first_);
        std::swap(last_, other.last_);
        return *this;
    }
    // Text that fits the string's own unshared buffer is copied in place:
    // a value assigned over and over costs no allocation and no call.
    BasicString& operator=(const C* text)
    {
        const size_type n = std::char_traits<C>::length(text);
        if (n < capacity_of(buffer_) && !is_shared() && !owns(text)) {
            first_ = characters(buffer_);
            last_ = std::char_traits<C>::copy(first_, text, n) + n;
            *last_ = C();
            return *this;
        }
        assign_copy(text, text + n);
        return *this;
    }

    size_type size() const { return static_cast<size_type>(last_ - first_); }
    bool empty() const { return first_ == last_; }
    const C* data() const { return first_; }
    const C* begin() const { return first_; }
    const C* end() const { return last_; }
    // Writing access: both take a private copy of a shared buffer first.
    C* begin() { return reserve(size()); }
    C* end() { return reserve(size()) + size(); }
    const C& operator[](size_type i) const { return first_[i]; }

    // The text followed by a zero character; a window that ends inside its
    // buffer's text is copied first so that the zero does not reach its sharers.
    const C* c_str();

    // Room for n characters and a terminator from the first character on,
    // in a buffer no other string shares. Returns the first character.
    C* reserve(size_type n);
    // Growing sets the new characters to c; shrinking only moves the end.
    void resize(size_type n, C c = C());

    BasicString& operator+=(const C* text);
    BasicString& operator+=(const BasicString& other);
    BasicString& operator+=(double value) requires std::same_as<C, char>;
    BasicString& append_int(int value) requires std::same_as<C, char>;
    BasicString& append(const C* first, const C* last);

    // Narrow text in UTF-8 appended as UTF-16; false (nothing appended) when
    // the text is not valid UTF-8.
    bool append(const BasicString<char>& narrow) requires std::same_as<C, char16_t>;
    // Replaces the text by the UTF-8 form of a UTF-16 range; false, leaving
    // the text empty, for an unpaired surrogate.
    bool assign_wide(const char16_t* first, const char16_t* last) requires std::same_as<C, char>;

    // printf-style formatting of at most 511 characters (longer results are
    // cut); numbers are formatted as in the "C" locale.
    __attribute__((format(printf, 1, 2))) static BasicString format(const char* pattern, ...)
        requires std::same_as<C, char>;

    // A window sharing this buffer; pos past the end gives an empty window.
    BasicString substr(size_type pos, size_type n = npos) const;
    size_type find(const C* s, size_type pos, size_type n) const;
    size_type find(const BasicString& s, size_type pos = 0) const { return find(s.data(), pos, s.size()); }
    size_type find(const C* text, size_type pos = 0) const;
    size_type rfind(const C* s, size_type pos, size_type n) const;
    size_type rfind(const BasicString& s, size_type pos = npos) const { return rfind(s.data(), pos, s.size()); }
    // Compares count characters from pos (count clamped to the text) with
    // text_count characters of s: -1 or 1 at the first difference, else
    // count - text_count.
    int compare(size_type pos, size_type count, const C* s, size_type text_count) const;

    // Every position or pointer into the text is clamped to it: one past the
    // end (such as npos) means the end.
    BasicString& erase(size_type pos, size_type n = npos);
    // The pointer forms address characters of this string; each returns where
    // its range now starts in the (private) buffer.
    C* erase(const C* first, const C* last);
    C* insert(const C* where, const C* first, const C* last);
    // Puts `with` in place of the two characters at pos (a "%s"); appends it
    // when pos is npos, as find answers for a text without "%s".
    void replace(size_type pos, const BasicString& with);

private:
    static C* characters(detail::StringBuffer* buffer) { return reinterpret_cast<C*>(buffer + 1); }
    static size_type capacity_of(const detail::StringBuffer* buffer) { return buffer->capacity * 4 / sizeof(C); }
    static detail::StringBuffer* allocate(size_type n);
    static bool is_counted(const detail::StringBuffer* buffer)
    {
        return buffer != &detail::empty_string_buffer.header;
    }
    static void retain(detail::StringBuffer* buffer) noexcept
    {
        if (is_counted(buffer))
            platform::interlocked_increment(&buffer->references);
    }
    static void release(detail::StringBuffer* buffer) noexcept;

    bool owns(const C* p) const
    {
        const C* start = characters(buffer_);
        return std::less_equal<const C*>()(start, p) && std::less<const C*>()(p, start + capacity_of(buffer_));
    }
    size_type position_of(const C* p) const;
    bool is_shared() const
    {
        return std::atomic_ref<std::int32_t>(buffer_->references).load(std::memory_order_acquire) != 1;
    }
    void assign_copy(const C* first, const C* last);
    // Appends a range that no reserve() of this string can free.
    BasicString& append_outside(const C* first, const C* last);

    detail::StringBuffer* buffer_;
    C* first_;
    C* last_;
};

template <class C>
bool operator==(const BasicString<C>& a, const BasicString<C>& b)
{
    return a.size() == b.size() && std::char_traits<C>::compare(a.data(), b.data(), a.size()) == 0;
}
template <class C>
bool operator==(const BasicString<C>& a, const C* text)
{
    const std::size_t length = std::char_traits<C>::length(text);
    return a.size() == length && std::char_traits<C>::compare(a.data(), text, length) == 0;
}
template <class C>
bool operator!=(const BasicString<C>& a, const BasicString<C>& b) { return !(a == b); }
template <class C>
bool operator!=(const BasicString<C>& a, const C* text) { return !(a == text); }
// Unsigned character order; a prefix sorts before the longer text.
template <class C>
bool operator<(const BasicString<C>& a, const BasicString<C>& b)
{
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    const int order = std::char_traits<C>::compare(a.data(), b.data(), common);
    return order != 0 ? order < 0 : a.size() < b.size();
}

template <class C>
BasicString<C> operator+(const BasicString<C>& a, const BasicString<C>& b)
{
    BasicString<C> result(a);
    result += b;
    return result;
}
template <class C>
BasicString<C> operator+(const BasicString<C>& a, const C* text)
{
    BasicString<C> result(a);
    result += text;
    return result;
}
template <class C>
BasicString<C> operator+(const C* text, const BasicString<C>& b)
{
    BasicString<C> result(text);
    result += b;
    return result;
}

// The characters of s, in order: a delimiter set for split().
std::vector<char> to_char_vector(const String& s);
// Splits at every character of the set. Every delimiter ends a piece, even an
// empty one; an empty last piece is dropped. No delimiters: the whole text.
// Pieces share the text's buffer.
std::vector<String> split(const std::vector<char>& delimiters, const String& text);
// Splits at every occurrence of the delimiter text; the pieces share the text's
// buffer and the piece after the last occurrence is always kept. An empty
// delimiter gives no pieces.
std::vector<String> split(const String& text, const String& delimiter);

extern template class BasicString<char>;
extern template class BasicString<char16_t>;

} // namespace norv
