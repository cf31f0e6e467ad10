#include "norv/lib3d/node/text_font_handle.h"

#include <map>
#include <memory>
#include <utility>

namespace norv::lib3d::node {

struct TextFontHandle::Entry {
    FilesystemString name;
    FontRepHandle font;
    int count = 0;
};

namespace {

using Entries = std::map<FilesystemString, TextFontHandle::Entry*>;

// Made with the first entry and deleted with the last.
Entries* entries = nullptr;

} // namespace

TextFontHandle::TextFontHandle(const String& name)
{
    const FilesystemString key(name, true);
    if (entries != nullptr) {
        const auto found = entries->find(key);
        if (found != entries->end()) {
            entry_ = found->second;
            ++entry_->count;
            return;
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->name = key;
    entry->font = FontRepHandle(key.get_text());
    entry->count = 1;
    if (entries == nullptr)
        entries = new Entries;
    entries->emplace(key, entry.get());
    entry_ = entry.release();
}

TextFontHandle::TextFontHandle(TextFontHandle&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}

TextFontHandle& TextFontHandle::operator=(TextFontHandle other) noexcept
{
    std::swap(entry_, other.entry_);
    return *this;
}

TextFontHandle::~TextFontHandle()
{
    if (entry_ == nullptr || --entry_->count > 0)
        return;
    entries->erase(entry_->name);
    delete entry_;
    if (entries->empty()) {
        delete entries;
        entries = nullptr;
    }
}

font::GenericFontRep& TextFontHandle::get() const
{
    return entry_->font.get();
}

const FilesystemString& TextFontHandle::get_name() const
{
    return entry_->name;
}

std::size_t TextFontHandle::cached_count()
{
    return entries != nullptr ? entries->size() : 0;
}

} // namespace norv::lib3d::node
