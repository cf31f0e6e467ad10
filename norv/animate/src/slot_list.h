#pragma once
// An ordered list of pointers whose items remember their slot in it, so that
// an item leaves in constant time: its slot is nulled, and the holes are
// squeezed out once they make up more than half the list, or at the end of a
// walk. A walk goes by index and sees items added during it; the list never
// shrinks under a walk.

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace norv::animate {

inline constexpr std::size_t no_slot = std::numeric_limits<std::size_t>::max();

// Slot is the item's member that holds its index here, no_slot while absent.
template <class T, std::size_t T::*Slot>
class SlotList {
public:
    bool holds(const T* item) const { return item->*Slot != no_slot; }

    void push_back(T* item)
    {
        item->*Slot = items_.size();
        items_.push_back(item);
    }

    // The item is in the list.
    void remove(T* item)
    {
        items_[std::exchange(item->*Slot, no_slot)] = nullptr;
        ++holes_;
        if (!walking_ && holes_ > items_.size() / 2)
            squeeze();
    }

    // Slots, holes included.
    std::size_t size() const { return items_.size(); }
    // Null for a hole.
    T* operator[](std::size_t slot) const { return items_[slot]; }

    // Marks the list as walked; answers whether it was already.
    bool start_walk() { return std::exchange(walking_, true); }
    void end_walk()
    {
        walking_ = false;
        if (holes_ != 0)
            squeeze();
    }

    // Forgets every item, telling each it is out.
    void clear()
    {
        for (T* item : items_) {
            if (item != nullptr)
                item->*Slot = no_slot;
        }
        items_.clear();
        holes_ = 0;
    }

private:
    void squeeze()
    {
        std::size_t kept = 0;
        for (T* item : items_) {
            if (item == nullptr)
                continue;
            item->*Slot = kept;
            items_[kept++] = item;
        }
        items_.resize(kept);
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::size_t holes_ = 0;
    bool walking_ = false;
};

} // namespace norv::animate
