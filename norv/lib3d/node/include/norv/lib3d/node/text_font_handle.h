#pragma once
// The Text nodes' font entries, one per normalised font name, each holding
// the name's font representation and counted by the nodes' handles on it.
// Main thread only.

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/font/font_rep_cache.h"

namespace norv::lib3d::node {

class TextFontHandle {
public:
    TextFontHandle() = default;
    // Takes a reference to the entry of the name (normalised: lower case,
    // slashes), loading the font when no handle holds it; a failed load
    // throws its norv::GluckBadResource and leaves no entry.
    explicit TextFontHandle(const String& name);
    TextFontHandle(const TextFontHandle&) = delete;
    TextFontHandle(TextFontHandle&& other) noexcept;
    TextFontHandle& operator=(TextFontHandle other) noexcept;
    // The last reference to a name deletes its entry.
    ~TextFontHandle();

    bool is_taken() const { return entry_ != nullptr; }
    // Valid while taken.
    font::GenericFontRep& get() const;
    const FilesystemString& get_name() const;

    // For tests: how many names the cache holds.
    static std::size_t cached_count();

    // One name's entry in the cache.
    struct Entry;

private:
    Entry* entry_ = nullptr;
};

} // namespace norv::lib3d::node
