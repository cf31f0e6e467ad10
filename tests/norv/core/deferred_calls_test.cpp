/*
 * Queues calls against small watched objects, makes those objects ready or lets them die, and
 * checks what update() then runs. Calls that run add a word to log, so log shows both which ran
 * and in which order. The list is emptied between tests by an update() made once the test body's
 * objects are gone.
 */
#include "norv/core/deferred_calls.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"

namespace norv {
namespace {

struct Texture : DeferredCalls::Watched {
    bool is_ready() const override { return ready; }
    bool ready = false;
};

// The list is process-wide: every test lets its watched objects die, and the
// update after that leaves the list empty for the next test.
class DeferredCallsTest : public testing::Test {
protected:
    void TearDown() override { calls.update(); }

    DeferredCalls::Call record(std::string name)
    {
        // The name is copied into the call, which runs after record() has returned.
        return [this, name](DeferredCalls::Watched&) { log.push_back(name); };
    }

    DeferredCalls& calls = DeferredCalls::instance();
    std::vector<std::string> log;
};

TEST_F(DeferredCallsTest, ReadyCallsRunOnceInQueueOrderWithTheirObject)
{
    Texture first;
    Texture second;
    first.ready = second.ready = true;
    DeferredCalls::Watched* seen = nullptr;
    calls.queue(second, [&](DeferredCalls::Watched& watched) {
        seen = &watched;
        log.push_back("second");
    });
    calls.queue(first, record("first"));

    // Both calls are ready for the first update; the second shows that a call that has run is not
    // kept.
    calls.update();
    calls.update();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(seen, &second);
}

TEST_F(DeferredCallsTest, ACallNotReadyWaitsWithoutBlockingLaterOnes)
{
    Texture pending;
    Texture ready;
    ready.ready = true;
    calls.queue(pending, record("pending"));
    calls.queue(ready, record("ready"));

    calls.update();
    EXPECT_EQ(log, std::vector<std::string>{"ready"});

    pending.ready = true;
    calls.update();
    EXPECT_EQ(log, (std::vector<std::string>{"ready", "pending"}));
}

TEST_F(DeferredCallsTest, AnEarlierCallMadeReadyByACallRunsInTheSameUpdate)
{
    Texture earlier;
    Texture later;
    later.ready = true;
    calls.queue(earlier, record("earlier"));
    calls.queue(later, [&](DeferredCalls::Watched&) {
        log.push_back("later");
        // earlier was queued first and was not ready when its turn came, so update() has to go
        // back to it after this call.
        earlier.ready = true;
    });

    calls.update();
    EXPECT_EQ(log, (std::vector<std::string>{"later", "earlier"}));
}

TEST_F(DeferredCallsTest, ACallWhoseObjectDiedIsDroppedUnrun)
{
    const auto held = std::make_shared<int>(0);
    {
        Texture texture;
        calls.queue(texture, [this, held](DeferredCalls::Watched&) { log.push_back("ran"); });
    }
    // One owner is held itself, the other is the copy inside the queued call, which lives on until
    // update() drops it.
    EXPECT_EQ(held.use_count(), 2);

    calls.update();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(DeferredCallsTest, AnEmptyCallIsRefusedWhenQueued)
{
    Texture texture;
    texture.ready = true;
    testing_support::expect_gluck([&] { calls.queue(texture, DeferredCalls::Call()); }, "norv::DeferredCalls::queue",
                                  "Empty call");
    // The texture is ready, so an empty call left in the list would be run by this update.
    EXPECT_NO_THROW(calls.update());
}

} // namespace
} // namespace norv
