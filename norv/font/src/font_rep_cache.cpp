/*
 * Implements counted handles on shared fonts: making one by name goes through the cache's take,
 * copies raise the entry's count directly, and the destructor hands the reference back through
 * release. A null entry pointer means the handle holds no font, which copying and destroying allow
 * for.
 */
#include "norv/font/font_rep_cache.h"

#include <memory>
#include <utility>

#include "norv/font/counted_cache.h"
#include "symbol_atlas_messages.h"

namespace norv::lib3d::node {

struct FontRepHandle::Entry {
    FilesystemString name;
    std::unique_ptr<font::GenericFontRep> value;
    int count = 0;
};

namespace {

using Cache = font::CountedCache<FontRepHandle::Entry>;

} // namespace

FontRepHandle::FontRepHandle(const String& name)
    // Only a symbol atlas loads another font while it loads: one that comes
    // back to itself would never end.
    : entry_(Cache::take(
          FilesystemString(name, true),
          [](const FilesystemString& key) { return std::make_unique<font::GenericFontRep>(key); },
          font::extractor_where, font::over_symbol_atlas))
{
}

FontRepHandle::FontRepHandle(const FontRepHandle& other) : entry_(other.entry_)
{
    if (entry_ != nullptr)
        ++entry_->count;
}

FontRepHandle::FontRepHandle(FontRepHandle&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}

FontRepHandle& FontRepHandle::operator=(FontRepHandle other) noexcept
{
    // The parameter already holds its own reference, so after the swap its destructor releases the
    // entry held here before.
    std::swap(entry_, other.entry_);
    return *this;
}

FontRepHandle::~FontRepHandle()
{
    if (entry_ != nullptr)
        Cache::release(entry_);
}

bool FontRepHandle::is_taken() const
{
    return entry_ != nullptr;
}

font::GenericFontRep& FontRepHandle::get() const
{
    // Needs is_taken(): a default or moved-from handle has no entry to look into.
    return *entry_->value;
}

const FilesystemString& FontRepHandle::get_name() const
{
    return entry_->name;
}

std::size_t FontRepHandle::cached_count()
{
    return Cache::size();
}

} // namespace norv::lib3d::node
