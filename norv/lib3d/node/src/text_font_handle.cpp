/*
 * Shares loaded fonts between text nodes by file name. A handle takes a cache entry when it is
 * made from a name and releases it when destroyed; moving passes the entry on and leaves the
 * source empty.
 */
#include "norv/lib3d/node/text_font_handle.h"

#include <memory>
#include <utility>

#include "norv/font/counted_cache.h"

namespace norv::lib3d::node {

struct TextFontHandle::Entry {
    FilesystemString name;
    std::unique_ptr<FontRepHandle> value;
    int count = 0;
};

namespace {

using Cache = font::CountedCache<TextFontHandle::Entry>;

} // namespace

TextFontHandle::TextFontHandle(const String& name)
    : entry_(Cache::take(
          FilesystemString(name, true),
          [](const FilesystemString& key) { return std::make_unique<FontRepHandle>(key.get_text()); },
          // A font never asks for a Text node's font while it loads.
          "norv::lib3d::node::TextFontHandle::TextFontHandle", "Font asked for while it loads"))
{
}

TextFontHandle::TextFontHandle(TextFontHandle&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}

// Taken by value: after the swap the parameter holds the old entry, and its destructor releases
// it.
TextFontHandle& TextFontHandle::operator=(TextFontHandle other) noexcept
{
    std::swap(entry_, other.entry_);
    return *this;
}

TextFontHandle::~TextFontHandle()
{
    if (entry_ != nullptr)
        Cache::release(entry_);
}

// Needs a handle that holds an entry, not a moved-from one.
font::GenericFontRep& TextFontHandle::get() const
{
    return entry_->value->get();
}

const FilesystemString& TextFontHandle::get_name() const
{
    return entry_->name;
}

std::size_t TextFontHandle::cached_count()
{
    return Cache::size();
}

} // namespace norv::lib3d::node
