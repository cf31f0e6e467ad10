#pragma once
// Several threads repeating one attempt at the same time.

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace norv::testing_support {

// Runs attempt(thread number) the given number of times on each thread, all
// threads at once; answers how many attempts answered false.
inline int failures_on_threads(int thread_count, int times, const std::function<bool(int)>& attempt)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t) {
        threads.emplace_back([&attempt, &failures, t, times] {
            for (int i = 0; i < times; ++i) {
                if (!attempt(t))
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    return failures;
}

} // namespace norv::testing_support
