/*
 * Checks the recursive mutex, the event and the thread handle with real threads. Events serve both
 * as the thing tested and as gates that hold a thread at a known point, so that the tests depend
 * little on timing. Short sleeps only give a wrong wakeup or an early return time to show, and
 * long timeouts keep a failed test from hanging. Threads are joined before the locals they use go
 * away, except for detached ones, which use globals.
 */
#include "platform/thread.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/eventually.h"
#include "platform/clock.h"

namespace norv::platform {
namespace {

using namespace std::chrono_literals;

using testing_support::eventually;

// The attempt needs a thread of its own, because the owner would simply lock again. That thread
// also unlocks, as only the owner may, and the join makes its result readable here.
bool try_lock_from_other_thread(RecursiveMutex& mutex)
{
    bool taken = false;
    std::thread([&] {
        taken = mutex.try_lock();
        if (taken)
            mutex.unlock();
    }).join();
    return taken;
}

TEST(RecursiveMutex, OwnerLocksAgainAndOthersWaitForTheLastUnlock)
{
    RecursiveMutex mutex;
    mutex.lock();
    mutex.lock();
    EXPECT_TRUE(mutex.try_lock());
    mutex.unlock();
    // Three locks less two unlocks leave one, so the other thread must still be refused.
    mutex.unlock();
    EXPECT_FALSE(try_lock_from_other_thread(mutex));
    mutex.unlock();
    EXPECT_TRUE(try_lock_from_other_thread(mutex));
}

TEST(RecursiveMutex, ExcludesOtherThreads)
{
    RecursiveMutex mutex;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    // A plain int on purpose: only the mutex protects it, so lost updates would leave it below 4 *
    // 20000 = 80000.
    int count = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                mutex.lock();
                // fetch_add returns the value before adding, so anything but 0 means another
                // thread is inside too.
                if (inside.fetch_add(1) != 0)
                    overlapped = true;
                ++count;
                inside.fetch_sub(1);
                mutex.unlock();
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(count, 80000);
}

struct InitialState {
    bool manual_reset;
    bool initially_set;
    bool first_wait;
    bool second_wait;
};

TEST(Event, StartsAsAskedAndClearsOnlyWhenAutoReset)
{
    const InitialState cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, false, false},
        {false, false, false, false},
    };
    for (const InitialState& c : cases) {
        SCOPED_TRACE(testing::Message() << "manual " << c.manual_reset << ", set " << c.initially_set);
        Event event(c.manual_reset, c.initially_set);
        // A timeout of 0 asks without blocking. A successful wait on an auto-reset event clears
        // it, so the second wait fails, while a manual-reset event stays set.
        EXPECT_EQ(event.wait(0), c.first_wait);
        EXPECT_EQ(event.wait(0), c.second_wait);
    }
}

// Starts threads that each wait once on the event and count themselves if it was set. They hold
// the event by reference and the destructor joins them, so declare the event first. The ten-second
// limit lets that join end even if the event is never set.
class EventWaiters {
public:
    EventWaiters(Event& event, int count)
    {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this, &event] {
                if (event.wait(10000))
                    ++passed_;
            });
        }
    }
    ~EventWaiters()
    {
        for (std::thread& thread : threads_)
            thread.join();
    }
    int passed() const { return passed_; }

private:
    std::atomic<int> passed_{0};
    std::vector<std::thread> threads_;
};

TEST(Event, AutoResetLetsOneWaiterThroughPerSet)
{
    Event event(false, false);
    EventWaiters waiters(event, 3);
    for (int released = 1; released <= 3; ++released) {
        event.set();
        // The next set() must come after this release has been seen, because setting an event that
        // is already set would not add a second release. Using >= lets an extra waiter through to
        // the exact check below.
        ASSERT_TRUE(eventually([&] { return waiters.passed() >= released; }));
        std::this_thread::sleep_for(20ms); // room for a wrongly woken second waiter
        EXPECT_EQ(waiters.passed(), released);
    }
    // The third waiter used up the last set, so nothing is left over.
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, ManualResetLetsEveryWaiterThroughAndStaysSet)
{
    // The inner scope joins the waiters before the event is polled and reset.
    Event event(true, false);
    {
        EventWaiters waiters(event, 3);
        event.set();
        EXPECT_TRUE(eventually([&] { return waiters.passed() == 3; }));
    }
    EXPECT_TRUE(event.wait(0));
    event.reset();
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, TimedWaitGivesUpAfterTheTimeout)
{
    Event event(false, false);
    std::int64_t start = 0;
    std::int64_t end = 0;
    performance_counter(&start);
    EXPECT_FALSE(event.wait(50));
    performance_counter(&end);
    // The counter is read as nanoseconds. The bounds leave 10 ms below the 50 ms timeout for
    // coarse clocks and much more above it for a busy machine.
    const double elapsed = static_cast<double>(end - start) / 1e9;
    EXPECT_GE(elapsed, 0.04);
    EXPECT_LE(elapsed, 0.5);
}

TEST(Event, TimedWaitEndsWhenSet)
{
    Event event(false, false);
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        event.set();
    });
    EXPECT_TRUE(event.wait(10000));
    setter.join();
}

struct Job {
    // Manual reset, so once opened the gate also lets a second run on the same job through.
    Event gate{true, false};
    std::atomic<int> runs{0};
    std::atomic<bool> finished{false};
    std::atomic<std::uint32_t> seen_id{0};
};

void run_job(void* argument)
{
    Job& job = *static_cast<Job*>(argument);
    ++job.runs;
    job.seen_id = current_thread_id();
    job.gate.wait();
    // Without this pause the entry could finish before join() is called, and a join that did not
    // wait would go unnoticed.
    std::this_thread::sleep_for(30ms);
    job.finished = true;
}

TEST(ThreadHandle, JoinWaitsForTheEntryToFinish)
{
    Job job;
    job.gate.set();
    ThreadHandle thread;
    ASSERT_TRUE(thread.start(run_job, &job));
    EXPECT_TRUE(thread.is_running());
    const std::uint32_t id = thread.id();
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, current_thread_id());

    thread.join();
    EXPECT_TRUE(job.finished);
    EXPECT_EQ(job.seen_id, id);
    EXPECT_FALSE(thread.is_running());
    EXPECT_EQ(thread.id(), 0u);
}

TEST(ThreadHandle, StartWhileHeldStartsNothing)
{
    Job job;
    ThreadHandle thread;
    ASSERT_TRUE(thread.start(run_job, &job));
    // The first run is still held at the gate, so the handle is in use. The count of 1 after the
    // join shows that the refused start ran nothing.
    EXPECT_FALSE(thread.start(run_job, &job));
    job.gate.set();
    thread.join();
    EXPECT_EQ(job.runs, 1);

    EXPECT_TRUE(thread.start(run_job, &job)); // free again once joined
    thread.join();
    EXPECT_EQ(job.runs, 2);
}

// Outlive the test: a thread that was let go may still be inside set().
Event let_go_gate(false, false);
// Both events reset themselves when waited on, so the second round of the test starts with both
// clear again.
Event let_go_done(false, false);

void run_until_gate_opens(void*)
{
    let_go_gate.wait();
    let_go_done.set();
}

TEST(ThreadHandle, DetachAndDestructionLetARunningThreadGo)
{
    for (const bool by_destructor : {false, true}) {
        SCOPED_TRACE(by_destructor ? "destructor" : "detach");
        {
            ThreadHandle thread;
            ASSERT_TRUE(thread.start(run_until_gate_opens, nullptr));
            if (!by_destructor) {
                thread.detach();
                EXPECT_FALSE(thread.is_running());
                EXPECT_EQ(thread.id(), 0u);
            }
        }
        // The gate opens only after the handle is detached or destroyed, so the thread is surely
        // still running when it is let go.
        let_go_gate.set();
        EXPECT_TRUE(let_go_done.wait(10000));
    }
}

} // namespace
} // namespace norv::platform
