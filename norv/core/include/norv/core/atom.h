#pragma once
// Interned names. An atom stands for a text and compares by one integer: the
// index of its text in the process-wide table, in order of first interning.
// The empty text is index 0. The table exists while at least one atom does.

#include <cstdint>

#include "norv/core/basic_string.h"

namespace norv {

class Atom {
public:
    Atom();
    Atom(const char* text);
    Atom(const String& text);
    Atom(const char* first, const char* last);
    Atom(const Atom& other);
    Atom& operator=(const Atom& other) = default;
    ~Atom();

    // The interned text. The reference stays valid while any atom lives,
    // whatever other threads intern meanwhile.
    const String& get_name() const;
    std::int32_t get_index() const { return index_; }

    void assign(const char* first, const char* last);
    // False, leaving the atom unchanged, when the range is not valid UTF-16.
    bool assign(const char16_t* first, const char16_t* last);

    friend bool operator==(const Atom& a, const Atom& b) { return a.index_ == b.index_; }
    friend bool operator!=(const Atom& a, const Atom& b) { return a.index_ != b.index_; }
    friend bool operator<(const Atom& a, const Atom& b) { return a.index_ < b.index_; }

private:
    std::int32_t index_;
};

} // namespace norv
