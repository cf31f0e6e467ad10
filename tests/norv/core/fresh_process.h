#pragma once
// Checks of process-wide state (the atom table, the current log) that must
// start from the state a new process has, whatever other tests left behind.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace norv::testing_support {

// Runs check in a new run of this test binary in which only the current test
// runs (the "threadsafe" death-test style re-executes the binary). check
// answers what went wrong, or the empty text when all is well.
inline void expect_in_fresh_process(const std::function<std::string()>& check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string failure = check();
            std::fputs(failure.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "the check failed in a fresh process (its message is above)";
}

} // namespace norv::testing_support
