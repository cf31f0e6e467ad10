/*
 * Checks starting, joining, restarting and destroying a thread object, and that the tick clock
 * agrees with sleep. Test and worker talk through the atomics of a Progress that the test owns:
 * the worker reports that it has started, then polls until it is released or told to stop. Tests
 * that need a running worker wait for that report before going on.
 */
#include "norv/core/thread.h"

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "norv/core/clock.h"

namespace norv {
namespace {

// What a worker reports; kept outside the worker so it can be read after the
// worker is gone.
struct Progress {
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    std::atomic<bool> finished{false};
};

// Runs until released or asked to stop.
class Worker : public Thread {
public:
    explicit Worker(Progress& progress) : progress_(progress) {}

private:
    void run() override
    {
        // Worker has no destructor of its own, so stopping and joining on destruction happen in
        // the base, after progress_ has ended its life. The local reference spares the loop and
        // the last store from reading that member.
        Progress& progress = progress_;
        ++progress.runs;
        progress.started = true;
        progress.started.notify_all();
        while (!should_stop() && !progress.release.load())
            sleep(1);
        progress.finished = true;
    }

    Progress& progress_;
};

TEST(Thread, StartWhileHeldStartsNothing)
{
    Progress progress;
    Worker worker(progress);
    ASSERT_TRUE(worker.start());
    // Returns at once if started is already true. The worker then stays in its loop, so the second
    // start meets a running thread.
    progress.started.wait(false);

    EXPECT_FALSE(worker.start());
    progress.release = true;
    worker.join();
    EXPECT_EQ(progress.runs, 1);
}

TEST(Thread, JoinWaitsForRunToReturn)
{
    Progress progress;
    Worker worker(progress);
    ASSERT_TRUE(worker.start());
    progress.started.wait(false);
    sleep(20);
    EXPECT_FALSE(progress.finished);

    progress.release = true;
    worker.join();
    EXPECT_TRUE(progress.finished);
    // An ordinary finish must not leave a stop request behind.
    EXPECT_FALSE(worker.should_stop());
}

TEST(Thread, AJoinedThreadCanStartAgain)
{
    Progress first;
    Worker worker(first);
    first.release = true;
    ASSERT_TRUE(worker.start());
    worker.join();
    // A second join with nothing left to wait for must simply return.
    worker.join();
    EXPECT_EQ(first.runs, 1);

    EXPECT_TRUE(worker.start());
    worker.join();
    EXPECT_EQ(first.runs, 2);
}

TEST(Thread, DestroyingARunningThreadStopsAndJoinsIt)
{
    Progress progress;
    auto worker = std::make_unique<Worker>(progress);
    ASSERT_TRUE(worker->start());
    // run() must have begun before the Worker part is destroyed, since its override goes with it.
    progress.started.wait(false);

    // release is still false, so only the stop request made by destruction can end the loop.
    worker.reset();
    EXPECT_TRUE(progress.finished);
}

TEST(Clock, TicksMeasureASleep)
{
    ASSERT_GT(get_seconds_per_tick(), 0.0);
    const std::int64_t before = get_ticks();
    sleep(50);
    const double seconds = static_cast<double>(get_ticks() - before) * get_seconds_per_tick();
    EXPECT_GE(seconds, 0.04);
    EXPECT_LE(seconds, 0.5);
}

} // namespace
} // namespace norv
