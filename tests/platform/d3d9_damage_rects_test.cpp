// The rectangles a frame is drawn again in: never overlapping, since a pixel
// drawn twice over a picture it blends with would blend twice, and covering
// every pixel of every damaged rectangle.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d3d9/frame_record.h"

namespace norv::platform::d3d9 {
namespace {

constexpr int canvas = 160;

// How often each pixel of the canvas lies in the rectangles.
std::vector<int> coverage(const std::vector<PixelRect>& rects)
{
    std::vector<int> counts(canvas * canvas, 0);
    for (const PixelRect& rect : rects) {
        for (int y = rect.y0; y < rect.y1; ++y) {
            for (int x = rect.x0; x < rect.x1; ++x)
                ++counts[static_cast<std::size_t>(y * canvas + x)];
        }
    }
    return counts;
}

struct DamageCase {
    std::string name;
    std::vector<PixelRect> damage;
    std::size_t max_rects;
    // The pixels drawn again may be the damaged ones alone.
    bool exact;
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

class MergeRectsTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(MergeRectsTest, CoverEveryDamagedPixelOnce)
{
    const DamageCase& c = GetParam();
    const std::vector<PixelRect> merged = merge_rects(c.damage, c.max_rects);
    EXPECT_LE(merged.size(), c.max_rects);
    const std::vector<int> damaged = coverage(c.damage);
    const std::vector<int> drawn = coverage(merged);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        ASSERT_LE(drawn[i], 1) << "pixel " << i % canvas << ", " << i / canvas << " is drawn twice";
        ASSERT_TRUE(damaged[i] == 0 || drawn[i] == 1) << "pixel " << i % canvas << ", " << i / canvas << " is lost";
        if (c.exact) {
            ASSERT_EQ(drawn[i] != 0, damaged[i] != 0) << "pixel " << i % canvas << ", " << i / canvas;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damage, MergeRectsTest,
    ::testing::Values(
        DamageCase{"one", {{10, 10, 30, 20}}, 12, true},
        DamageCase{"none_and_empty", {{5, 5, 5, 9}, {7, 7, 3, 9}}, 12, true},
        DamageCase{"far_apart", {{0, 0, 10, 10}, {100, 100, 120, 110}}, 12, true},
        // Clouds drifting a pixel, three of them overlapping: drawn where they
        // are and were, not in the box around them all.
        DamageCase{"drifting_clouds",
                   {{10, 20, 60, 50}, {11, 20, 61, 50}, {40, 35, 90, 65}, {41, 35, 91, 65}, {70, 5, 120, 35},
                    {71, 5, 121, 35}, {0, 120, 40, 150}, {1, 120, 41, 150}},
                   12, true},
        // Too many pieces: joined, and the box of a joined pair taking in a
        // third rectangle takes that one in as well.
        DamageCase{"joined_pair_meets_a_third", {{0, 0, 20, 20}, {100, 0, 120, 20}, {50, 15, 70, 80}}, 2, false},
        DamageCase{"scattered",
                   {{0, 0, 4, 4}, {30, 10, 34, 14}, {60, 20, 64, 24}, {90, 30, 94, 34}, {120, 40, 124, 44},
                    {10, 70, 14, 74}, {40, 80, 44, 84}, {70, 90, 74, 94}, {100, 100, 104, 104},
                    {130, 110, 134, 114}, {20, 140, 24, 144}, {80, 150, 84, 154}, {150, 150, 154, 154}},
                   4, false}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST(MergeRects, OverlappingCloudsAreDrawnInLessThanTheirBox)
{
    const std::vector<PixelRect> clouds = {{10, 20, 60, 50}, {40, 35, 90, 65}, {70, 5, 120, 35}};
    std::int64_t drawn = 0;
    for (const PixelRect& rect : merge_rects(clouds, 12))
        drawn += rect.area();
    EXPECT_EQ(drawn, 3 * 50 * 30 - 20 * 15);
    const PixelRect box{10, 5, 120, 65};
    EXPECT_LT(drawn, box.area());
}

} // namespace
} // namespace norv::platform::d3d9
