#pragma once
// Waits for a condition that other threads make true.

#include <chrono>
#include <thread>

namespace norv::testing_support {

// False when the condition still does not hold after a deadline far beyond
// any expected delay, so a fault fails the test instead of hanging it.
template <class Condition>
bool eventually(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace norv::testing_support
