/*
 * Checks pointers that empty themselves when their target dies. A target keeps a list of the
 * pointers aimed at it, and aiming, copying, reassigning and destroying pointers must keep that
 * list correct. The tests mostly end the life of a target or a pointer and then look at what the
 * survivors hold.
 */
#include "norv/core/trackable.h"

#include <memory>

#include <gtest/gtest.h>

namespace norv {
namespace {

struct Target : Trackable {};

TEST(TrackingPointer, EveryPointerEmptiesWhenItsTargetDies)
{
    auto target = std::make_unique<Target>();
    TrackingPointer first(target.get());
    TrackingPointer second(target.get());
    TrackingPointer third(first);
    EXPECT_EQ(third.get(), target.get());

    target.reset();
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(third.get(), nullptr);
}

TEST(TrackingPointer, DestroyingOnePointerLeavesTheOthersLinked)
{
    // Removes the head, a middle and the last link of the list in turn.
    for (int doomed = 0; doomed < 3; ++doomed) {
        SCOPED_TRACE(doomed);
        auto target = std::make_unique<Target>();
        std::unique_ptr<TrackingPointer> pointers[3];
        for (auto& pointer : pointers)
            pointer = std::make_unique<TrackingPointer>(target.get());
        // This is the unique_ptr's reset, which destroys the pointer object. It must unlink
        // itself, or the target's death below would reach a link that no longer exists.
        pointers[doomed].reset();
        for (const auto& pointer : pointers) {
            if (pointer) {
                EXPECT_EQ(pointer->get(), target.get());
            }
        }
        target.reset();
        for (const auto& pointer : pointers) {
            if (pointer) {
                EXPECT_EQ(pointer->get(), nullptr);
            }
        }
    }
}

TEST(TrackingPointer, ReassigningLeavesTheFirstTargetsList)
{
    auto first = std::make_unique<Target>();
    auto second = std::make_unique<Target>();
    TrackingPointer pointer(first.get());
    TrackingPointer bystander(first.get());

    // If the pointer stayed in the first target's list, that target's death would empty it
    // although it now aims at the second. The bystander shows that the rest of the list still
    // works.
    pointer.assign(second.get());
    first.reset();
    EXPECT_EQ(pointer.get(), second.get());
    EXPECT_EQ(bystander.get(), nullptr);

    second.reset();
    EXPECT_EQ(pointer.get(), nullptr);
}

TEST(TrackingPointer, AssigningNullOrAnEmptyPointerEmptiesIt)
{
    Target target;
    // A pointer without a target is a valid source for both assignment and copying, and the result
    // is empty as well.
    const TrackingPointer empty;
    TrackingPointer by_null(&target);
    TrackingPointer by_copy(&target);

    by_null.assign(nullptr);
    by_copy = empty;
    EXPECT_EQ(by_null.get(), nullptr);
    EXPECT_EQ(by_copy.get(), nullptr);
    EXPECT_EQ(TrackingPointer(empty).get(), nullptr);
}

TEST(TrackingPointer, CopyAssignmentFollowsTheSource)
{
    auto first = std::make_unique<Target>();
    Target second;
    TrackingPointer pointer(first.get());
    const TrackingPointer source(&second);

    pointer = source;
    // Self-assignment must keep the link: unlinking first and then reading the source would leave
    // the pointer empty.
    pointer = pointer;
    first.reset();
    EXPECT_EQ(pointer.get(), &second);
}

TEST(TrackingPointer, AttachAimsThePointerAtTheTarget)
{
    Target first;
    auto second = std::make_unique<Target>();
    TrackingPointer pointer(&first);

    // The link is made from the target's side here, on a pointer that already aims elsewhere. It
    // must work like assign(), including the emptying on death.
    second->attach(pointer);
    EXPECT_EQ(pointer.get(), second.get());
    second.reset();
    EXPECT_EQ(pointer.get(), nullptr);
}

TEST(TrackingPointer, TheTargetsDeathCallsTheOverriddenReset)
{
    struct CountingPointer : TrackingPointer {
        using TrackingPointer::TrackingPointer;
        // The target calls reset() virtually, so a derived pointer can react to the death. Passing
        // the call on to the base is what empties the pointer, and the count of 1 shows that it is
        // called just once.
        void reset() override
        {
            ++resets;
            TrackingPointer::reset();
        }
        int resets = 0;
    };
    auto target = std::make_unique<Target>();
    CountingPointer pointer(target.get());

    target.reset();
    EXPECT_EQ(pointer.resets, 1);
    EXPECT_EQ(pointer.get(), nullptr);
}

TEST(Trackable, ACopyIsANewTargetWithoutPointers)
{
    Target original;
    TrackingPointer pointer(&original);
    {
        // Had the copy or the assigned object taken over the original's list, its death at the end
        // of this block would empty the pointer.
        Target copy(original);
        Target assigned;
        assigned = original;
    }
    EXPECT_EQ(pointer.get(), &original);
}

} // namespace
} // namespace norv
