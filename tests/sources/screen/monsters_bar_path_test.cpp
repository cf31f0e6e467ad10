/*
 * Checks the fixed curve of 18 points that the monsters bar follows: the share of the length at
 * each point, the normals, and the lookup of both for a value between 0 and 1. Expected values are
 * worked out from the segments' own differences, so changing a point means changing the numbers
 * here too.
 */
#include "quobble/screen/monsters_bar_path.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using Vector = norv::math::Vector2<float>;

void ExpectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(MonstersBarPathTest, DistancesRunFromZeroToOneAlongTheSegmentsLengths)
{
    const MonstersBarPath path;
    const auto& distances = path.GetDistances();
    ASSERT_EQ(path.GetPoints().size(), 18u);
    ASSERT_EQ(distances.size(), 18u);
    EXPECT_EQ(distances.front(), 0.0f);
    EXPECT_NEAR(distances.back(), 1.0f, 1e-6f);
    // The first segment, (43, 27) to (62, 40), over the whole length.
    float total = 0;
    for (std::size_t i = 0; i + 1 < 18; ++i)
        total += std::hypot(path.GetPoints()[i + 1].x - path.GetPoints()[i].x,
                            path.GetPoints()[i + 1].y - path.GetPoints()[i].y);
    EXPECT_NEAR(distances[1], std::hypot(19.0f, 13.0f) / total, 1e-6f);
    // Two equal distances would make a segment of no length, and finding a place within it would
    // divide by zero.
    for (std::size_t i = 1; i < 18; ++i)
        EXPECT_GT(distances[i], distances[i - 1]);
}

TEST(MonstersBarPathTest, NormalsAreUnitAndStandRightOfTheWay)
{
    const MonstersBarPath path;
    for (const Vector& normal : path.GetNormals())
        EXPECT_NEAR(std::hypot(normal.x, normal.y), 1.0f, 1e-6f);
    // The ends take their one segment's perpendicular (dy, -dx).
    ExpectNear(path.GetNormals().front(), {13 / std::hypot(19.0f, 13.0f), -19 / std::hypot(19.0f, 13.0f)});
    // The last segment runs by (16, -14), which gives (-14, -16) before it is brought to length 1.
    ExpectNear(path.GetNormals().back(), {-14 / std::hypot(16.0f, 14.0f), -16 / std::hypot(16.0f, 14.0f)});
    // (99, 51) to (118, 51) is level: the normal at (118, 51) leans between
    // straight down and the next segment's.
    const Vector inner = path.GetNormals()[4];
    const float next = std::hypot(22.0f, 2.0f);
    // Unit normals are added, so a longer segment weighs no more than a short one. The sum is
    // about (-0.091, -1.996), which at length 1 becomes (-0.045, -0.999).
    const Vector sum{0 + -2 / next, -1 + -22 / next};
    ExpectNear(inner, {sum.x / std::hypot(sum.x, sum.y), sum.y / std::hypot(sum.x, sum.y)});
}

TEST(MonstersBarPathTest, PositionsAndNormalsFollowTheCurveAndStopAtItsEnd)
{
    const MonstersBarPath path;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto& d = path.GetDistances();
    struct Case {
        const char* name;
        float t;
        Vector position;
    };
    // Half of d[1] is the middle of the first segment, ((43 + 62) / 2, (27 + 40) / 2) = (52.5,
    // 33.5). Comparisons with NaN are false, so that row pins that the lookup still ends at the
    // last point.
    const Case cases[] = {
        {"start", 0.0f, {43, 27}},
        {"halfway along the first segment", d[1] / 2, {52.5f, 33.5f}},
        {"the fourth point", d[3], {99, 51}},
        {"end", 1.0f, {371, 31}},
        {"past the end", 1.5f, {371, 31}},
        {"not a number", nan, {371, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(path.PositionAt(c.t), c.position, 1e-3f);
    }
    ExpectNear(path.NormalAt(0), path.GetNormals().front());
    ExpectNear(path.NormalAt(nan), path.GetNormals().back());
    ExpectNear(path.NormalAt(2), path.GetNormals().back());
    // Between two points the normal turns from one to the other, still unit.
    const Vector between = path.NormalAt((d[3] + d[4]) / 2);
    const Vector a = path.GetNormals()[3];
    const Vector b = path.GetNormals()[4];
    // Midway both normals have equal weight, so their sum already has the right direction and
    // needs only its length set to 1.
    const Vector sum{a.x + b.x, a.y + b.y};
    ExpectNear(between, {sum.x / std::hypot(sum.x, sum.y), sum.y / std::hypot(sum.x, sum.y)});
}

} // namespace
