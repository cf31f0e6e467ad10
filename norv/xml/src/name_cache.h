#pragma once
// Strings for the names a libxml2 reader hands out, so that most lookups
// cost no allocation. libxml2 keeps every name string it returns until the
// reader is freed, so while one reader lives an address always holds the
// same name: the address alone is the key, and a cache lives no longer than
// its reader.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "norv/core/basic_string.h"

namespace norv::xml {

class NameCache {
public:
    NameCache() : slots_(16) {}

    // Valid as long as the cache, so a hook may hold it while nested
    // elements are read.
    const String& get(const char* name)
    {
        Slot* slot = find(name);
        if (slot->address != nullptr)
            return *slot->text;
        const String& text = texts_.emplace_back(name);
        *slot = {name, &text};
        if (texts_.size() * 4 > slots_.size() * 3)
            grow();
        return text;
    }

private:
    struct Slot {
        const char* address = nullptr;
        const String* text = nullptr;
    };

    // Open addressing over a power-of-two table at most three quarters
    // full, so a probe ends at the name or at a free slot.
    Slot* find(const char* name)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(name) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.address == name || slot.address == nullptr)
                return &slot;
        }
    }

    // Names lie a few bytes apart in libxml2's dictionary: multiplying
    // spreads them over the table.
    static std::size_t hash(const char* name)
    {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
        return static_cast<std::size_t>((address * 0x9e3779b97f4a7c15u) >> 32);
    }

    void grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.address != nullptr)
                *find(slot.address) = slot;
        }
    }

    std::vector<Slot> slots_;
    // A deque never moves what it holds.
    std::deque<String> texts_;
};

} // namespace norv::xml
