/*
 * Checks the order in which Soul::update_all steps souls and the moment at which they die, by
 * comparing the log that Recording writes with an exact expected list. A Soul::Creator must exist
 * before a soul is built: the fixture holds one for its tests, while the SoulRegistry tests make
 * their own or go without. step() clears the log, runs one pass and returns what it logged, so an
 * expectation covers that pass and the deaths within it. Souls given to delete_later die at the
 * end of the pass or with the creator.
 */
#include "norv/animate/soul.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"

namespace norv::animate {
namespace {

using Log = std::vector<std::string>;

// Logs its name for every life and "~name" when it dies; may act in its life.
class Recording : public Soul {
public:
    using Act = std::function<void(Recording&)>;

    // The log is kept by pointer and written to by the destructor as well, so it must outlive the
    // recording.
    Recording(std::string name, Log& log, Act act = {}) : name_(std::move(name)), log_(&log), act_(std::move(act)) {}
    Recording(const Recording&) = default;
    Recording& operator=(const Recording&) = default;
    ~Recording() override { log_->push_back("~" + name_); }

    void life(double dt) override
    {
        last_dt = dt;
        log_->push_back(name_);
        // Runs last, since an act may delete this very soul and name_ and log_ would be gone.
        if (act_)
            act_(*this);
    }

    double last_dt = 0.0;

private:
    std::string name_;
    Log* log_;
    Act act_;
};

// Owns a soul, as a scene node owns its children.
struct Parent : Recording {
    using Recording::Recording;
    // Destroyed before the Recording base, so "~child" is logged ahead of "~parent".
    std::unique_ptr<Recording> child;
};

class SoulTest : public testing::Test {
protected:
    // Steps once and answers what the pass logged.
    Log step(double dt = 0.25)
    {
        log.clear();
        Soul::update_all(dt);
        return log;
    }

    Soul::Creator creator;
    Log log;
};

TEST_F(SoulTest, SoulsAreSteppedInRegistrationOrderByTheFramesTime)
{
    EXPECT_TRUE(step().empty());
    Recording a("a", log);
    Recording b("b", log);
    EXPECT_EQ(step(0.5), (Log{"a", "b"}));
    EXPECT_EQ(b.last_dt, 0.5);
}

TEST_F(SoulTest, ASoulMadeDuringTheWalkIsSteppedAfterTheExistingOnes)
{
    std::unique_ptr<Recording> made;
    Recording a("a", log, [&](Recording&) {
        if (!made)
            made = std::make_unique<Recording>("made", log);
    });
    Recording b("b", log);
    // "made" joins the back of the pass that is running, so its first life comes in that pass and
    // not in the next.
    EXPECT_EQ(step(), (Log{"a", "b", "made"}));
    EXPECT_EQ(step(), (Log{"a", "b", "made"}));
}

TEST_F(SoulTest, ASoulQueuedDuringTheWalkFinishesThePassThenDies)
{
    Recording* doomed = nullptr;
    // The exchange leaves null behind, so the second pass queues nothing instead of a dead soul.
    Recording a("a", log, [&](Recording&) { Soul::delete_later(std::exchange(doomed, nullptr)); });
    doomed = new Recording("doomed", log);
    Recording b("b", log);

    EXPECT_EQ(step(), (Log{"a", "doomed", "b", "~doomed"}));
    EXPECT_EQ(step(), (Log{"a", "b"}));
}

TEST_F(SoulTest, ASoulDeletedByAnotherDuringTheWalkIsSkipped)
{
    std::unique_ptr<Recording> b;
    // b's turn is still to come when a deletes it, so the walk has to drop it without a life.
    Recording a("a", log, [&](Recording&) { b.reset(); });
    b = std::make_unique<Recording>("b", log);
    Recording c("c", log);
    EXPECT_EQ(step(), (Log{"a", "~b", "c"}));
}

TEST_F(SoulTest, QueuedNullIsSkipped)
{
    Recording a("a", log);
    Soul::delete_later(nullptr);
    EXPECT_EQ(step(), (Log{"a"}));
}

TEST_F(SoulTest, SetActiveTakesSoulsOutOfTheOrderAndPutsThemAtTheBack)
{
    Recording a("a", log);
    Recording b("b", log);
    Recording c("c", log);

    b.set_active(false);
    b.set_active(false);
    EXPECT_EQ(step(), (Log{"a", "c"}));

    b.set_active(true);
    b.set_active(true);
    // a is active already and keeps its place at the front; only b, which had left, goes to the
    // back.
    a.set_active(true);
    EXPECT_EQ(step(), (Log{"a", "c", "b"}));
}

TEST_F(SoulTest, ACopyIsActiveAndAssignmentKeepsRegistration)
{
    Recording inactive("x", log);
    inactive.set_active(false);
    Recording copy(inactive);
    // The single "x" comes from the copy, as the original is still inactive.
    EXPECT_EQ(step(), (Log{"x"}));

    // Assignment takes the name "x" and keeps the soul's place.
    Recording active("y", log);
    active = inactive;
    EXPECT_EQ(step(), (Log{"x", "x"}));
}

TEST_F(SoulTest, ASecondCreatorThrowsAndLeavesTheRegistry)
{
    Recording a("a", log);
    testing_support::expect_gluck([] { Soul::Creator second; }, "norv::animate::Soul::Creator::Creator",
                                  "Souls already created");
    // The failed second creator must not take down the fixture's registry: a is still stepped.
    EXPECT_EQ(step(), (Log{"a"}));
}

TEST_F(SoulTest, ASoulQueuedAndDeletedByItsOwnerDiesOnce)
{
    auto* soul = new Recording("s", log);
    Soul::delete_later(soul);
    // Deleting a queued soul has to withdraw it from the queue too, or the next pass would delete
    // it again.
    delete soul;
    EXPECT_EQ(step(), Log{});
}

TEST_F(SoulTest, ASoulQueuedTwiceDiesOnce)
{
    auto* soul = new Recording("s", log);
    Soul::delete_later(soul);
    Soul::delete_later(soul);
    EXPECT_EQ(step(), (Log{"s", "~s"}));
}

TEST_F(SoulTest, AQueuedSoulDeletedByAnotherQueuedSoulDiesOnce)
{
    // As an emitter that queued itself and is then deleted with its queued parent.
    auto* parent = new Parent("parent", log);
    parent->child = std::make_unique<Recording>("child", log);
    Soul::delete_later(parent);
    // The parent is queued first, so its death removes the child while the queue is being emptied.
    Soul::delete_later(parent->child.get());
    EXPECT_EQ(step(), (Log{"parent", "child", "~child", "~parent"}));
}

TEST_F(SoulTest, ASoulDeletingItselfInItsLifeDoesNotBreakTheWalk)
{
    Recording a("a", log);
    new Recording("self", log, [](Recording& self) { delete &self; });
    Recording c("c", log);
    EXPECT_EQ(step(), (Log{"a", "self", "~self", "c"}));
    EXPECT_EQ(step(), (Log{"a", "c"}));
}

TEST_F(SoulTest, ASoulDeactivatingItselfInItsLifeDoesNotBreakTheWalk)
{
    Recording a("a", log, [](Recording& self) { self.set_active(false); });
    Recording b("b", log);
    EXPECT_EQ(step(), (Log{"a", "b"}));
    EXPECT_EQ(step(), (Log{"b"}));
}

TEST(SoulRegistry, DestroyingTheCreatorDeletesTheQueuedSouls)
{
    Log log;
    {
        const Soul::Creator creator;
        Soul::delete_later(new Recording("queued", log));
    }
    EXPECT_EQ(log, (Log{"~queued"}));
}

TEST(SoulRegistry, ASoulThatOutlivesItsRegistryLeavesTheNextOneAlone)
{
    // Declared outside the block because the queued soul logs its death while the creator is being
    // destroyed.
    Log log;
    std::unique_ptr<Recording> survivor;
    {
        const Soul::Creator first;
        survivor = std::make_unique<Recording>("old", log);
    }
    const Soul::Creator second;
    Recording fresh("new", log);
    // The survivor was registered with the first registry but dies under the second, where it must
    // not unlist anything.
    survivor.reset();
    log.clear();
    Soul::update_all(0.1);
    EXPECT_EQ(log, (Log{"new"}));
}

TEST(SoulRegistry, ASoulNeedsTheRegistry)
{
    Log log;
    // The base constructor throws, so no Recording comes to exist and no "~orphan" is logged.
    testing_support::expect_gluck([&] { Recording("orphan", log); }, "norv::animate::Soul::Soul", "Souls not created");
    EXPECT_THROW(Soul::update_all(0.1), Gluck);
}

} // namespace
} // namespace norv::animate
