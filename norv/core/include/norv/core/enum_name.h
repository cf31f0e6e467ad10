#pragma once
// Word tables mapping the words of XML attributes to values. A table is an
// array of rows ending with a row whose name is empty; tables are constants,
// so they are ready before any static initialiser could look a word up.

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace norv {

template <class T, class C = char>
struct EnumName {
    // The end row.
    constexpr EnumName() : first(nullptr), last(nullptr), value() {}
    template <std::size_t N>
    constexpr EnumName(const C (&name)[N], T value) : first(name), last(name + N - 1), value(value)
    {
    }

    const C* first;
    const C* last;
    T value;
};

// The first row whose name is the whole text; null when none is.
template <class T, class C>
constexpr const EnumName<T, C>* lookup_word(const EnumName<T, C>* table, const C* first, const C* last)
{
    for (; table->first != table->last; ++table) {
        if (std::equal(table->first, table->last, first, last))
            return table;
    }
    return nullptr;
}

// The first row holding the value; null when none does.
template <class T, class C>
constexpr const EnumName<T, C>* lookup_value(const EnumName<T, C>* table, T value)
{
    for (; table->first != table->last; ++table) {
        if (table->value == value)
            return table;
    }
    return nullptr;
}

// "false" 0, "true" 1, "0" 0, "1" 1, "False" 0, "True" 1, "FALSE" 0, "TRUE" 1.
extern const EnumName<std::uint8_t> boolean_names[];
extern const EnumName<std::uint8_t, char16_t> boolean_names_wide[];

} // namespace norv
