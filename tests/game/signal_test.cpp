/*
 * Tests a signal's connections and what happens when callbacks change them while it is being
 * emitted. Callbacks run in connection order, and changes count at once: one added during the walk
 * is reached by it, and one removed is skipped.
 */
#include "game/signal.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(SignalTest, IdsAreNeverReusedAndEmitCallsInConnectionOrder)
{
    Signal<void(int)> signal;
    std::vector<std::string> calls;
    auto callback = [&calls](const char* name) {
        return [&calls, name](int value) { calls.push_back(name + std::to_string(value)); };
    };
    EXPECT_EQ(signal.connect(callback("a")), 0);
    EXPECT_EQ(signal.connect(callback("b")), 1);
    EXPECT_EQ(signal.connect(callback("c")), 2);
    EXPECT_TRUE(signal.disconnect(1));
    // The freed id 1 isn't given out again, so an old id can't disconnect a newer callback.
    EXPECT_EQ(signal.connect(callback("d")), 3);
    EXPECT_FALSE(signal.disconnect(1));
    EXPECT_FALSE(signal.disconnect(7));
    signal.emit(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a5", "c5", "d5"}));
}

TEST(SignalTest, AnEmptyCallbackFailsAsABadFunctionCall)
{
    Signal<void()> signal;
    // Connecting an empty callback is accepted; only emitting fails.
    signal.connect(nullptr);
    EXPECT_THROW(signal.emit(), std::bad_function_call);
}

TEST(SignalTest, ACallbackConnectedDuringEmitIsReachedInTheSameWalk)
{
    Signal<void()> signal;
    std::vector<int> calls;
    // Enough connections to make the vector grow under the running callback.
    signal.connect([&] {
        calls.push_back(0);
        // Each round reads the running callback's own captures, so the callback must stay intact
        // while the list grows.
        for (int i = 1; i <= 40; ++i)
            signal.connect([&calls, i] { calls.push_back(i); });
    });
    signal.emit();
    ASSERT_EQ(calls.size(), 41u);
    EXPECT_EQ(calls.back(), 40);
}

TEST(SignalTest, ACallbackDisconnectedDuringEmitIsSkippedAndItsIdStaysUsed)
{
    Signal<void()> signal;
    std::vector<std::string> calls;
    int self = -1;
    int later = -1;
    // Both ids are captured by reference, as they are known only after connect returns.
    self = signal.connect([&] {
        calls.push_back("self");
        signal.disconnect(self);
        // Still uses the callback's captures after it has disconnected itself, so it can't be
        // destroyed before it returns.
        signal.disconnect(later);
    });
    later = signal.connect([&] { calls.push_back("later"); });
    signal.connect([&] { calls.push_back("last"); });
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "last", "last"}));
    EXPECT_FALSE(signal.disconnect(self));
    EXPECT_EQ(signal.connect([] {}), 3);
}

TEST(SignalTest, NestedEmitsRemoveDisconnectedCallbacksOnlyAtTheOutermostEnd)
{
    Signal<void(int)> signal;
    std::vector<int> calls;
    int first = -1;
    first = signal.connect([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) {
            signal.emit(1);
            signal.disconnect(first);
            // The callback is skipped here, but the end of this inner emit must not destroy it,
            // since the outer emit is still running it. So 0 and 1 are logged, and 2 and 3 are
            // not.
            signal.emit(2);
        }
    });
    signal.emit(0);
    signal.emit(3);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace game
