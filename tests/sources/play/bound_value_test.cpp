/*
 * Checks that a bound value hands its number to the display callback on a change or an explicit
 * Notify, through the converter if one is set, while Get returns the number as it was set.
 */
#include "quobble/play/bound_value.h"

#include <vector>

#include <gtest/gtest.h>

TEST(BoundValue, TellsTheBoundDisplayOnlyOfChanges)
{
    BoundValue<int> value;
    std::vector<int> shown;
    value.Bind([&shown](int v) { shown.push_back(v); });
    // A fresh int value already holds 0, so this is no change and shows nothing.
    value.Set(0);
    value.Set(5);
    value.Set(5);
    value.Set(7);
    // Sends the held 7 again although nothing changed, hence the second 7.
    value.Notify();
    EXPECT_EQ(shown, (std::vector<int>{5, 7, 7}));
    EXPECT_EQ(value.Get(), 7);
}

TEST(BoundValue, AnUnboundValueKeepsItsValueAndTellsNobody)
{
    BoundValue<float> value;
    value.Set(2.5f);
    value.Notify();
    EXPECT_FALSE(value.IsBound());
    EXPECT_EQ(value.Get(), 2.5f);

    // Bound later, it shows the value it holds at the next notify.
    std::vector<float> shown;
    value.Bind([&shown](float v) { shown.push_back(v); });
    value.Notify();
    EXPECT_EQ(shown, (std::vector<float>{2.5f}));
}

TEST(BoundValue, AConverterShapesWhatTheDisplayGets)
{
    BoundValue<float> value;
    std::vector<float> shown;
    value.Bind([&shown](float v) { shown.push_back(v); });
    value.SetConverter([](float in, float& out) { out = in * 2; });
    value.Set(3);
    EXPECT_EQ(shown, (std::vector<float>{6}));
    EXPECT_EQ(value.Get(), 3);
}
