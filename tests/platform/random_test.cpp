/*
 * Checks a 15-bit random generator for its known sequence, repeatable seeding, range and
 * per-thread state. The state carries over from call to call, so each test seeds with srand15
 * before draw collects values from rand15. A test that relied on what an earlier one left behind
 * would change with the test order.
 */
#include "platform/random.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace norv::platform {
namespace {

std::vector<int> draw(int count)
{
    std::vector<int> values(static_cast<std::size_t>(count));
    std::generate(values.begin(), values.end(), rand15);
    return values;
}

TEST(Random, SeedOneGivesTheKnownSequence)
{
    srand15(1);
    EXPECT_EQ(draw(5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(Random, ReseedingRepeatsTheSequence)
{
    srand15(20240611);
    const std::vector<int> first = draw(20);
    srand15(20240611);
    EXPECT_EQ(draw(20), first);
}

TEST(Random, StaysWithinFifteenBitsAndReachesTheTop)
{
    srand15(7);
    const std::vector<int> values = draw(200000);
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    EXPECT_GE(*low, 0);
    EXPECT_LE(*high, rand15_max);
    // A narrower mask (say 14 bits) would never come this close to the top.
    EXPECT_GT(*high, rand15_max - 100);
}

TEST(Random, EachThreadHasItsOwnState)
{
    srand15(99);
    const std::vector<int> expected = draw(2);
    srand15(99);
    const int first = rand15();

    std::vector<int> other;
    // This thread never seeds. Its draws must equal those after srand15(1) below, so 1 is the seed
    // a new thread starts from.
    std::thread([&other] { other = draw(3); }).join();

    EXPECT_EQ(first, expected[0]);
    EXPECT_EQ(rand15(), expected[1]);
    srand15(1);
    EXPECT_EQ(other, draw(3));
}

} // namespace
} // namespace norv::platform
