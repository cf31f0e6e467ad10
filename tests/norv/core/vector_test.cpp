/*
 * Checks vector arithmetic, comparison, distance and normalizing, and the drawing of random points
 * in a box. Most of it compares results with values worked out by hand. The random tests depend on
 * the platform generator's shared state, so each seeds it before drawing, and the order of draws
 * is part of what they check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "norv/math/random.h"
#include "norv/math/vector2.h"
#include "norv/math/vector3.h"
#include "platform/random.h"

namespace norv::math {
namespace {

// Compares exactly and not with the vector's own ==, whose tolerance would hide small errors.
// Expected values must therefore be exact in float, as 3.5 and 0.25 are.
void expect_equal(const Vector3<float>& v, float x, float y, float z)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

TEST(Vector3Test, ArithmeticIsComponentWise)
{
    const Vector3<float> a{1, 2, 3};
    const Vector3<float> b{4, -6, 0.5f};
    expect_equal(a + b, 5, -4, 3.5f);
    expect_equal(a - b, -3, 8, 2.5f);
    expect_equal(a * 2, 2, 4, 6);
    expect_equal(a / 4, 0.25f, 0.5f, 0.75f);
}

struct EqualityCase {
    const char* name;
    Vector3<float> a;
    Vector3<float> b;
    bool equal;
};

TEST(Vector3Test, EqualityIsAnAbsoluteStrictTolerance)
{
    // Two vectors are equal while each component differs by less than 1.1920929e-7. A difference
    // of 1e-7 passes, and one of exactly the tolerance does not. The float after 1000 is about
    // 6.1e-5 away, since the tolerance does not grow with the values.
    const EqualityCase cases[] = {
        {"identical", {1, 2, 3}, {1, 2, 3}, true},
        {"1e-7 apart in x", {0, 0, 0}, {1e-7f, 0, 0}, true},
        {"2e-7 apart in y", {0, 0, 0}, {0, 2e-7f, 0}, false},
        {"2e-7 apart in z", {0, 0, 5e-8f}, {0, 0, 2.5e-7f}, false},
        {"exactly epsilon apart", {0, 0, 0}, {0, 0, 1.1920929e-7f}, false},
        // One step of a large float is far above the tolerance.
        {"next float after 1000", {1000, 0, 0}, {std::nextafter(1000.0f, 2000.0f), 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Both orders are tried because a difference taken without its absolute value would pass
        // in one of them.
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Vector3Test, DistanceIsEuclidean)
{
    const Vector3<float> a{1, 2, 3};
    const Vector3<float> b{3, -1, -3};
    // The differences are -2, 3 and 6, whose squares add up to 49.
    EXPECT_FLOAT_EQ(a.distance(b), 7);
    EXPECT_FLOAT_EQ(b.distance(a), 7);
    EXPECT_EQ(a.distance(a), 0);
}

TEST(Vector2Test, SumIsComponentWise)
{
    const Vector2<float> f = Vector2<float>{1.5f, -2} + Vector2<float>{0.25f, 5};
    EXPECT_EQ(f.x, 1.75f);
    EXPECT_EQ(f.y, 3);
    const Vector2<int> i = Vector2<int>{-3, 7} + Vector2<int>{10, -20};
    EXPECT_EQ(i.x, 7);
    EXPECT_EQ(i.y, -13);
}

TEST(NormalizeTest, DividesByTheLengthAndKeepsZero)
{
    // {3, 4} has length 5 and gives {0.6, 0.8}. The zero vector has length 0 and must come back
    // unchanged, where a plain division would give NaN.
    const struct {
        Vector2<float> in;
        Vector2<float> out;
    } cases[] = {
        {{3, 4}, {0.6f, 0.8f}},
        {{0, -2}, {0, -1}},
        {{-5, 0}, {-1, 0}},
        {{0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ")");
        const Vector2<float> n = normalize(c.in);
        EXPECT_FLOAT_EQ(n.x, c.out.x);
        EXPECT_FLOAT_EQ(n.y, c.out.y);
    }
}

TEST(RandomTest, FirstDrawGoesToY)
{
    // Seeded with 1, the generator answers 41, 18467, 6334, 26500.
    platform::srand15(1);
    const Vector2<float> min{-10, 100};
    const Vector2<float> max{30, 200};

    // A draw d becomes min + (max - min) * d / 32767. The first draw, 41, gives y = 100.125 or so,
    // and the second, 18467, gives x = 12.54 or so. The comparison is exact, so even a different
    // order of the float operations could fail it.
    const Vector2<float> first = random(min, max);
    EXPECT_EQ(first.x, -10.0f + 40.0f * 18467.0f / 32767.0f);
    EXPECT_EQ(first.y, 100.0f + 100.0f * 41.0f / 32767.0f);

    const Vector2<float> second = random(min, max);
    EXPECT_EQ(second.x, -10.0f + 40.0f * 26500.0f / 32767.0f);
    EXPECT_EQ(second.y, 100.0f + 100.0f * 6334.0f / 32767.0f);
}

TEST(RandomTest, SpansTheWholeBox)
{
    platform::srand15(12345);
    const Vector2<float> min{-3, 0.5f};
    const Vector2<float> max{7, 0.75f};
    // The bounds start the wrong way round, so the first point sets both.
    Vector2<float> low = max;
    Vector2<float> high = min;
    for (int i = 0; i < 10000; ++i) {
        const Vector2<float> v = random(min, max);
        ASSERT_GE(v.x, min.x);
        ASSERT_LE(v.x, max.x);
        ASSERT_GE(v.y, min.y);
        ASSERT_LE(v.y, max.y);
        low = {std::min(low.x, v.x), std::min(low.y, v.y)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y)};
    }
    // A generator of the wrong range would crowd every point near min.
    EXPECT_LT(low.x, -2.99f);
    // About one draw in a thousand falls within 0.01 of an end of x, whose range is 10 wide, so
    // 10000 draws should reach it. The fixed seed makes the outcome repeatable.
    EXPECT_GT(high.x, 6.99f);
    EXPECT_LT(low.y, 0.5001f);
    EXPECT_GT(high.y, 0.7499f);
}

} // namespace
} // namespace norv::math
