#pragma once
// The process-wide font representations, one per normalised font name
// (lower-cased, slashes), counted by the handles on them. Main thread only.

#include "norv/core/filesystem_string.h"
#include "norv/font/generic_font_rep.h"

namespace norv::lib3d::node {

class FontRepHandle {
public:
    FontRepHandle() = default;
    // Takes a reference to the name's representation, loading it when no
    // handle holds it; the load's norv::GluckBadResource leaves no entry.
    // Loading a name while it is being loaded (a symbol atlas naming itself)
    // throws norv::Gluck "Symbol atlases cannot be generated over another
    // symbol atlas".
    explicit FontRepHandle(const String& name);
    FontRepHandle(const FontRepHandle& other);  // one more reference
    FontRepHandle(FontRepHandle&& other) noexcept;
    FontRepHandle& operator=(FontRepHandle other) noexcept;
    ~FontRepHandle(); // the last reference deletes the representation

    bool is_taken() const;
    font::GenericFontRep& get() const;
    const FilesystemString& get_name() const;

    // For tests: how many names the cache holds.
    static std::size_t cached_count();

    struct Entry;

private:
    Entry* entry_ = nullptr;
};

} // namespace norv::lib3d::node
