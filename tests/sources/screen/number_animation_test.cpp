/*
 * Checks the animation that counts a number from one value to another and hands each step to a
 * callback. Some tests call Apply directly with a fraction of the way, others let the player drive
 * the animation by time. The animation's target is the address of its own value, which is the key
 * it is added to the player and found under.
 */
#include "quobble/screen/number_animation.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_animation_fixture.h"
#include "quobble/kit/sine_out_easing.h"

namespace {

using game_animation_testing::GameAnimationTest;
using game_animation_testing::Log;

class NumberAnimationTest : public GameAnimationTest {};

TEST_F(NumberAnimationTest, AWholeNumberIsTruncatedTowardZeroAFloatIsNot)
{
    struct Case {
        int from;
        int to;
        float x;
        int whole;
        float real;
    };
    // Whole numbers lose their fraction after the interpolation: 0 to -10 at 0.55 is -5.5 and
    // gives -5, where rounding down would give -6. Counting down, 10 to 0 at 0.55 is 4.5 and gives
    // 4. Just before the end, 9.9 still shows 9, and only x = 1 gives the full 10.
    const Case cases[] = {
        {0, 10, 0.55f, 5, 5.5f},      {0, -10, 0.55f, -5, -5.5f}, {0, 10, 0.99f, 9, 9.9f},
        {0, 10, 1.0f, 10, 10.0f},     {10, 0, 0.55f, 4, 4.5f},    {-3, 3, 0.5f, 0, 0.0f},
        {0, 12345, 0.0f, 0, 0.0f},    {12345, 0, 1.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to) + " at " + std::to_string(c.x));
        std::vector<int> wholes;
        NumberAnimation<int> whole(c.from, c.to, 1.0f, [&wholes](int& value) { wholes.push_back(value); });
        whole.Apply(c.x);
        EXPECT_EQ(whole.GetValue(), c.whole);
        EXPECT_EQ(wholes, std::vector<int>{c.whole});

        std::vector<float> reals;
        NumberAnimation<float> real(static_cast<float>(c.from), static_cast<float>(c.to), 1.0f,
                                    [&reals](float& value) { reals.push_back(value); });
        real.Apply(c.x);
        EXPECT_FLOAT_EQ(real.GetValue(), c.real);
        ASSERT_EQ(reals.size(), 1u);
        EXPECT_FLOAT_EQ(reals[0], c.real);
    }
}

TEST_F(NumberAnimationTest, InThePlayerEachStepReportsTheValueAndTheEndReportsOnce)
{
    Log steps;
    auto count = std::make_unique<NumberAnimation<int>>(
        0, 100, 0.5f, [&steps](int& value) { steps.push_back("value " + std::to_string(value)); },
        [&steps](int& value) { steps.push_back("finished " + std::to_string(value)); });
    count->SetEasing(std::make_unique<SineOutEasing>());
    // Has to be read before the move below, which hands the animation to the player and leaves
    // count empty.
    const void* target = count->GetTarget();
    EXPECT_EQ(target, &count->GetValue());
    player().Add(target, std::move(count), norv::Atom("NumberAnimation"));
    // Four steps of 0.125 make up the duration of 0.5 exactly, so the last one reaches the end and
    // reports both the value and the finish.
    for (int i = 0; i < 4; ++i)
        player().Update(0.125f);
    // sin(pi/2 x) of 100 at x = 1/4, 1/2, 3/4 and 1, truncated.
    EXPECT_EQ(steps, (Log{"value 38", "value 70", "value 92", "value 100", "finished 100"}));
    EXPECT_EQ(player().Find(target, norv::Atom("NumberAnimation")), nullptr);
}

TEST_F(NumberAnimationTest, CountsOfOneNameRunSideBySideEachUnderItsOwnValue)
{
    std::vector<int> first;
    std::vector<int> second;
    auto a = std::make_unique<NumberAnimation<int>>(0, 10, 1.0f, [&first](int& value) { first.push_back(value); });
    auto b = std::make_unique<NumberAnimation<int>>(0, 20, 1.0f, [&second](int& value) { second.push_back(value); });
    const void* a_target = a->GetTarget();
    const void* b_target = b->GetTarget();
    // Both counts carry the same name, so different targets are all that keeps them apart in the
    // player.
    EXPECT_NE(a_target, b_target);
    player().Add(a_target, std::move(a), norv::Atom("NumberAnimation"));
    player().Add(b_target, std::move(b), norv::Atom("NumberAnimation"));
    player().Update(0.5f);
    EXPECT_EQ(first, std::vector<int>{5});
    EXPECT_EQ(second, std::vector<int>{10});
}

TEST_F(NumberAnimationTest, TheStartCountsOnFromWhereTheValueStands)
{
    std::vector<float> values;
    NumberAnimation<float> count(2.0f, 4.0f, 1.0f, [&values](float& value) { values.push_back(value); });
    count.Apply(0.5f);
    // Started again from 3, halfway to 4 is 3.5.
    count.Start();
    // Start takes the present 3 as the new beginning: 3 + (4 - 3) x 0.5 = 3.5. Had it kept the old
    // beginning of 2, this step would give 3 again.
    count.Apply(0.5f);
    EXPECT_EQ(values, (std::vector<float>{3.0f, 3.5f}));
}

} // namespace
