// The list behind the soul registry: leaving costs constant time, because an
// item that leaves only nulls its own slot; nothing moves until the holes are
// squeezed out, which happens once for every half of the list that left.

#include "slot_list.h"

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

namespace norv::animate {
namespace {

struct Item {
    std::size_t slot = no_slot;
};

using List = SlotList<Item, &Item::slot>;

// Every held item sits at its own slot; answers how many are held.
std::size_t check_slots(const List& list)
{
    std::size_t held = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (const Item* item = list[i]) {
            EXPECT_EQ(item->slot, i);
            ++held;
        }
    }
    return held;
}

TEST(SlotListTest, LeavingNullsOnlyTheItemsOwnSlot)
{
    std::vector<Item> items(1000);
    List list;
    for (Item& item : items)
        list.push_back(&item);

    // Oldest first, the worst case for a list that shifts its tail.
    for (std::size_t i = 0; i < 500; ++i) {
        list.remove(&items[i]);
        EXPECT_EQ(items[i].slot, no_slot);
        ASSERT_EQ(list.size(), 1000u) << "moved entries after removing " << i;
        EXPECT_EQ(items[i + 1].slot, i + 1);
    }
    EXPECT_EQ(check_slots(list), 500u);
    EXPECT_TRUE(list.holds(&items[500]));
    EXPECT_FALSE(list.holds(&items[0]));
}

TEST(SlotListTest, HolesAreSqueezedOutOnceMoreThanHalfTheListLeft)
{
    std::vector<Item> items(1000);
    List list;
    for (Item& item : items)
        list.push_back(&item);
    for (std::size_t i = 0; i < 501; ++i)
        list.remove(&items[999 - i]);
    EXPECT_EQ(list.size(), 499u);
    EXPECT_EQ(check_slots(list), 499u);
    // The order is kept.
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i], &items[i]);
}

TEST(SlotListTest, AWalkSeesNoMovesAndItemsAddedDuringIt)
{
    std::vector<Item> items(10);
    Item late;
    List list;
    for (Item& item : items)
        list.push_back(&item);

    EXPECT_FALSE(list.start_walk());
    EXPECT_TRUE(list.start_walk());
    for (std::size_t i = 0; i < 9; ++i)
        list.remove(&items[i]);
    list.push_back(&late);
    EXPECT_EQ(list.size(), 11u);
    EXPECT_EQ(list[10], &late);

    list.end_walk();
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &items[9]);
    EXPECT_EQ(list[1], &late);
    EXPECT_EQ(late.slot, 1u);
}

TEST(SlotListTest, ClearingTellsEveryItemItIsOut)
{
    std::vector<Item> items(3);
    List list;
    for (Item& item : items)
        list.push_back(&item);
    list.remove(&items[1]);
    list.clear();
    EXPECT_EQ(list.size(), 0u);
    for (const Item& item : items)
        EXPECT_FALSE(list.holds(&item));
}

} // namespace
} // namespace norv::animate
