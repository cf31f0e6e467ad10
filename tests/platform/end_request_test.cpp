/*
 * Raises real termination signals in the test process and checks that they arrive as messages for
 * the main window. watch_end_requests puts handlers in place, and the request then reaches the
 * queue that the fixture reads with waiting. Signal handlers belong to the whole process, so a
 * test that starts watching must also stop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <signal.h>

#include "platform/end_request.h"
#include "platform/messages.h"
#include "platform/window_fixture.h"

namespace norv::platform {
namespace {

// The request comes from the watching thread; it is waited for a while.
class EndRequests : public window_testing::WindowFixture {
protected:
    static std::vector<Message> requests_within_seconds(int seconds)
    {
        // The steady clock keeps the limit right if the system time is changed. The result is the
        // first batch that is not empty, or an empty one when time runs out.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::vector<Message> got;
        while (got.empty() && std::chrono::steady_clock::now() < until) {
            got = waiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    }
};

// With a null new action sigaction only reports the current handler and changes nothing.
void (*handler_of(int number))(int)
{
    struct sigaction current {};
    ::sigaction(number, nullptr, &current);
    return current.sa_handler;
}

TEST_F(EndRequests, EachSignalBecomesOneEndSessionForTheMainWindow)
{
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(watch_end_requests());
        // Without the handler these signals would end the test program, hence the ASSERT on
        // watching just before.
        std::raise(number);
        const std::vector<Message> got = requests_within_seconds(10);
        // Comes before the checks, so a failed ASSERT cannot leave the handlers in place for later
        // tests.
        stop_watching_end_requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].window, window);
        EXPECT_EQ(got[0].message, wm_endsession);
        EXPECT_EQ(got[0].wparam, 1u);
    }
}

// What was there before comes back, and watching twice needs one stop.
TEST_F(EndRequests, StoppingPutsBackTheHandlersThatWereThere)
{
    // Ignoring differs from the default action, so a stop that merely reset signals to their
    // defaults would be caught.
    const auto ignore = ::signal(SIGHUP, SIG_IGN);
    const auto before_term = handler_of(SIGTERM);
    ASSERT_TRUE(watch_end_requests());
    ASSERT_TRUE(watch_end_requests());
    EXPECT_NE(handler_of(SIGHUP), SIG_IGN);
    EXPECT_NE(handler_of(SIGTERM), before_term);
    stop_watching_end_requests();
    EXPECT_EQ(handler_of(SIGHUP), SIG_IGN);
    EXPECT_EQ(handler_of(SIGTERM), before_term);
    ::signal(SIGHUP, ignore);
}

} // namespace
} // namespace norv::platform
