// The instance registry and the counted shared pointers.

#include <memory>

#include <gtest/gtest.h>

#include "quobble/kit/instance_registry.h"
#include "quobble/kit/ref_pointer.h"

namespace {

// Tags used just as template arguments. The first two must not ask for an id before the first test
// does, or their ids need not be neighbours.
struct FirstAsker {};
struct SecondAsker {};
struct NeverStored {};
struct Stored {};

class RegistryTest : public testing::Test {
protected:
    // Clears the slots after each test, so none is left pointing at a finished test's locals.
    ~RegistryTest() override { InstanceRegistry::Reset(); }
};

TEST_F(RegistryTest, TypeIdsCountUpInTheOrderClassesFirstAskAndStayFixed)
{
    const int first = InstanceRegistry::TypeId<FirstAsker>();
    const int second = InstanceRegistry::TypeId<SecondAsker>();
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(InstanceRegistry::TypeId<FirstAsker>(), first);
    EXPECT_EQ(InstanceRegistry::TypeId<SecondAsker>(), second);
}

TEST_F(RegistryTest, ASlotNeverWrittenIsNullAndTheLastWriterHoldsIt)
{
    void*& slot = InstanceRegistry::Slot(InstanceRegistry::TypeId<NeverStored>());
    EXPECT_EQ(slot, nullptr);
    int first = 0;
    int second = 0;
    const int id = InstanceRegistry::TypeId<Stored>();
    // Slot returns a reference to the stored pointer, so assigning to the call's result writes the
    // registry.
    InstanceRegistry::Slot(id) = &first;
    InstanceRegistry::Slot(id) = &second;
    EXPECT_EQ(InstanceRegistry::Slot(id), &second);
    EXPECT_EQ(&InstanceRegistry::Slot(id), &InstanceRegistry::Slot(id));
    InstanceRegistry::Reset();
    // Reset empties the slot, but the id taken before it can still be used.
    EXPECT_EQ(InstanceRegistry::Slot(id), nullptr);
}

// Counts the live objects, so a leak or a double deletion shows (besides
// what the address sanitizer says about reading a deleted one).
struct Counted {
    // Hold these through pointers: the implicit copy constructor would not raise alive, while the
    // copy's destructor would lower it.
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
    int value;
    static inline int alive = 0;
};

TEST_F(RegistryTest, TheLastRefPointerToAnObjectDeletesIt)
{
    // Kept in a unique_ptr so that the first owner can be destroyed while the second lives on.
    auto first = std::make_unique<RefPointer<float>>(new float(2.5f));
    const RefPointer<float> second(*first);
    first.reset();
    EXPECT_EQ(*second, 2.5f);

    Counted::alive = 0;
    {
        const RefPointer<Counted> one(new Counted(1));
        {
            const RefPointer<Counted> copy(one);
            EXPECT_EQ(copy->value, 1);
        }
        EXPECT_EQ(Counted::alive, 1);
        EXPECT_EQ(one->value, 1);
    }
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(RegistryTest, AssigningARefPointerLetsGoOfWhatItHeld)
{
    // The counter is static and outlives a test, so each test that reads it starts it from zero.
    Counted::alive = 0;
    const struct {
        const char* name;
        // After "another pointer" object 1 is gone and both pointers share object 2, so one is
        // alive. After "a new object" object 1 is replaced by 3 while other still holds 2, so two
        // are.
        void (*assign)(RefPointer<Counted>& target, RefPointer<Counted>& other);
        int alive;
        int value;
    } cases[] = {
        {"another pointer", [](RefPointer<Counted>& t, RefPointer<Counted>& o) { t = o; }, 1, 2},
        {"itself",
         [](RefPointer<Counted>& t, RefPointer<Counted>&) {
             // Self-assignment must not release the object before taking it again, as target holds
             // the sole reference. Assigning its own raw pointer below has the same risk.
             RefPointer<Counted>& same = t;
             t = same;
         },
         2, 1},
        {"a new object", [](RefPointer<Counted>& t, RefPointer<Counted>&) { t = new Counted(3); }, 2, 3},
        {"its own object", [](RefPointer<Counted>& t, RefPointer<Counted>&) { t = t.get(); }, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RefPointer<Counted> target(new Counted(1));
            RefPointer<Counted> other(new Counted(2));
            c.assign(target, other);
            EXPECT_EQ(Counted::alive, c.alive);
            EXPECT_EQ(target->value, c.value);
        }
        EXPECT_EQ(Counted::alive, 0);
    }
}

TEST_F(RegistryTest, ANullRefPointerCountsNothing)
{
    const RefPointer<Counted> empty;
    RefPointer<Counted> held(new Counted(1));
    // Assigning null drops the last reference to the object, which is deleted at once.
    held = empty;
    EXPECT_EQ(held.get(), nullptr);
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
