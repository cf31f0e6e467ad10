/*
 * Checks that one claim at a time holds a pair of class name and title, within a process and
 * across processes. A claim lasts as long as its InstanceClaim object, so the tests steer it
 * through scopes and temporaries. A later claim on the same pair is told it is not first, and the
 * holder's window is raised. Titles are unique to the run so that parallel runs do not meet.
 */
#include "platform/single_instance.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/window_fixture.h"

namespace norv::platform {
namespace {

using SingleInstance = window_testing::WindowFixture;

// A title no other test run shares.
std::string unique_title()
{
    return "Quobble test " + std::to_string(::getpid()) + " " +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

TEST_F(SingleInstance, ALaterClaimFindsTheHolderWhichRaisesItsWindow)
{
    const std::string title = unique_title();
    const InstanceClaim first("norv::WindowsCreator", title);
    ASSERT_TRUE(first.is_first());
    ASSERT_FALSE(is_window_visible(window));

    const InstanceClaim second("norv::WindowsCreator", title);
    EXPECT_FALSE(second.is_first());
    // The holder takes the request on its own thread and posts it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The request reaches this thread through its message queue, so the loop must keep reading the
    // queue for the window to appear. After five seconds it gives up and the check below fails.
    while (!is_window_visible(window) && std::chrono::steady_clock::now() < deadline) {
        waiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(is_window_visible(window));
}

TEST_F(SingleInstance, ClaimsOfOtherNamesAndAfterTheHolderEndedHold)
{
    const std::string title = unique_title();
    {
        const InstanceClaim first("norv::WindowsCreator", title);
        ASSERT_TRUE(first.is_first());
        // These claims are temporaries and end with their statement. Changing either the title or
        // the class name makes a different claim.
        EXPECT_TRUE(InstanceClaim("norv::WindowsCreator", title + " 2").is_first());
        EXPECT_TRUE(InstanceClaim("other class", title).is_first());
    }
    // The scope above ended the first claim, so the same pair is free again.
    EXPECT_TRUE(InstanceClaim("norv::WindowsCreator", title).is_first());
}

TEST_F(SingleInstance, AnotherProcessFindsTheHolder)
{
    const std::string title = unique_title();
    const InstanceClaim first("norv::WindowsCreator", title);
    ASSERT_TRUE(first.is_first());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit so that it neither runs the rest of the tests nor destroys
    // its copy of the parent's claim. Status 0 means it found the holder.
    if (child == 0)
        ::_exit(InstanceClaim("norv::WindowsCreator", title).is_first() ? 1 : 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SingleInstance, NamesTooLongForAnAddressStillMatch)
{
    const std::string title = unique_title() + std::string(300, 'x');
    const InstanceClaim first("norv::WindowsCreator", title);
    ASSERT_TRUE(first.is_first());
    EXPECT_FALSE(InstanceClaim("norv::WindowsCreator", title).is_first());
    // The titles differ only in their last character, past 300 others, so a name that was simply
    // cut short would match here by mistake.
    EXPECT_TRUE(InstanceClaim("norv::WindowsCreator", title + "y").is_first());
}

} // namespace
} // namespace norv::platform
