#pragma once
// A process-wide map from normalised names to values counted by the handles
// on them: made with its first entry, deleted with its last. Main thread
// only. Entry is a struct with `FilesystemString name`, `std::unique_ptr<...>
// value` (null while the value is being made) and `int count`.

#include <map>
#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/core/gluck.h"

namespace norv::font {

template <class Entry>
class CountedCache {
public:
    // The name's entry with one more reference, made by make(name) when
    // absent; a failed make leaves no entry. A name asked for again while
    // its value is being made throws norv::Gluck (where, what): the making
    // would never end.
    template <class Make>
    static Entry* take(const FilesystemString& name, Make&& make, const char* where, const char* what)
    {
        if (map_ == nullptr)
            map_ = new Map;
        std::unique_ptr<Entry>& slot = (*map_)[name];
        if (slot != nullptr) {
            if (slot->value == nullptr)
                throw Gluck(where, what);
            ++slot->count;
            return slot.get();
        }
        slot = std::make_unique<Entry>();
        slot->name = name;
        Entry* entry = slot.get();
        try {
            entry->value = make(name);
        } catch (...) {
            erase(name);
            throw;
        }
        entry->count = 1;
        return entry;
    }

    // The last release deletes the value and erases the entry.
    static void release(Entry* entry)
    {
        if (--entry->count == 0)
            erase(entry->name);
    }

    static std::size_t size() { return map_ != nullptr ? map_->size() : 0; }

private:
    using Map = std::map<FilesystemString, std::unique_ptr<Entry>>;

    static void erase(const FilesystemString& name)
    {
        const auto found = map_->find(name);
        std::unique_ptr<Entry> dying = std::move(found->second);
        map_->erase(found);
        if (map_->empty()) {
            delete map_;
            map_ = nullptr;
        }
        // Out of the map first: a dying value may release other names.
        dying.reset();
    }

    static inline Map* map_ = nullptr;
};

} // namespace norv::font
