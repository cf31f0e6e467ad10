/*
 * Checks smallest_enclosing_sphere() on point sets whose sphere is known, on random clouds and on
 * a million points. Points go in as one flat array of x, y and z values, which points() copies
 * from a std::vector. The random generators have fixed seeds, so a failure can be repeated.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "model_stage.h"
#include "norv/lib3d/model/miniball.h"

namespace norv::lib3d::model {
namespace {

SimpleArray<float> points(const std::vector<float>& values)
{
    SimpleArray<float> result(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        result[i] = values[i];
    return result;
}

TEST(Miniball, KnownPointSets)
{
    // The obtuse triangle needs only its longest side, from x = 0 to 2: centre 1, radius 1, with
    // the third point inside. The equilateral one has side 2 and touches with all three corners,
    // at radius 2 / sqrt(3). In the last case the tenth value starts a vertex that is not complete
    // and must be ignored.
    const struct {
        const char* what;
        std::vector<float> values;
        float x, y, z, radius;
    } cases[] = {
        {"no points", {}, 0, 0, 0, 0},
        {"one point", {3, 4, 5}, 3, 4, 5, 0},
        {"an obtuse triangle", {0, 0, 0, 2, 0, 0, 1, 0.2f, 0}, 1, 0, 0, 1},
        {"an equilateral triangle", {-1, 0, 0, 1, 0, 0, 0, std::sqrt(3.0f), 0}, 0, std::sqrt(3.0f) / 3, 0,
         2 / std::sqrt(3.0f)},
        {"the corners of a cube", {-1, -1, -1, -1, -1, 1, -1, 1, -1, -1, 1, 1, 1, -1, -1, 1, -1, 1, 1, 1, -1, 1, 1, 1},
         0, 0, 0, std::sqrt(3.0f)},
        {"a regular tetrahedron", {1, 1, 1, 1, -1, -1, -1, 1, -1, -1, -1, 1}, 0, 0, 0, std::sqrt(3.0f)},
        {"points on a line", {0, 0, 0, 1, 0, 0, 4, 0, 0, 2, 0, 0}, 2, 0, 0, 2},
        {"the same point twice", {1, 2, 3, 1, 2, 3}, 1, 2, 3, 0},
        {"ten values: three vertices", {0, 0, 0, 2, 0, 0, 1, 0.2f, 0, 100}, 1, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const math::BoundingSphere sphere = smallest_enclosing_sphere(points(c.values));
        EXPECT_NEAR(sphere.centre.x, c.x, 1e-6) << c.what;
        EXPECT_NEAR(sphere.centre.y, c.y, 1e-6) << c.what;
        EXPECT_NEAR(sphere.centre.z, c.z, 1e-6) << c.what;
        EXPECT_NEAR(sphere.radius, c.radius, 1e-6) << c.what;
    }
}

TEST(Miniball, RandomPointsLieInsideAndSomeOnTheSurface)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-10, 10);
    for (int round = 0; round < 20; ++round) {
        std::vector<float> values;
        for (int i = 0; i < 150; ++i)
            values.push_back(coordinate(random));
        const math::BoundingSphere sphere = smallest_enclosing_sphere(points(values));
        float farthest = 0;
        for (std::size_t i = 0; i < values.size(); i += 3) {
            const float dx = values[i] - sphere.centre.x;
            const float dy = values[i + 1] - sphere.centre.y;
            const float dz = values[i + 2] - sphere.centre.z;
            const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
            EXPECT_LE(d, sphere.radius + 1e-5f);
            farthest = std::max(farthest, d);
        }
        // Without this a sphere that is too large would pass, as all points lie inside it.
        EXPECT_NEAR(farthest, sphere.radius, 1e-4);
    }
}

// No clock is read; an algorithm much slower than linear would show as a test that hardly ends.
TEST(Miniball, AMillionPointsTakeLinearTime)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(0, 1000);
    std::vector<float> values(3'000'000);
    for (float& v : values)
        v = coordinate(random);
    const math::BoundingSphere sphere = smallest_enclosing_sphere(points(values));
    EXPECT_GT(sphere.radius, 0);
    // The points lie in a cube of side 1000, which fits into a sphere of radius 500 * sqrt(3),
    // about 866.
    EXPECT_LT(sphere.radius, 1000.0f);
}

} // namespace
} // namespace norv::lib3d::model
