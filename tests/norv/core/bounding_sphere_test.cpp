/*
 * Checks how a matrix moves a bounding sphere: the centre goes through the whole matrix, while the
 * radius is multiplied by the largest of the three axis scales. The helpers build scales and
 * translations and multiply them, so each row can state its result as plain numbers.
 */
#include "norv/math/bounding_sphere.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace norv::math {
namespace {

Matrix4<float> scale(float x, float y, float z)
{
    // A default matrix is the identity, so only the diagonal needs setting.
    Matrix4<float> m;
    m(0, 0) = x;
    m(1, 1) = y;
    m(2, 2) = z;
    return m;
}

// Column-vector convention: the translation is column 3.
Matrix4<float> translation(float x, float y, float z)
{
    Matrix4<float> m;
    m(0, 3) = x;
    m(1, 3) = y;
    m(2, 3) = z;
    return m;
}

Matrix4<float> product(Matrix4<float> a, const Matrix4<float>& b)
{
    // The left matrix is a copy, so the caller's stays unchanged. The right one acts first: for x
    // = 1, a scale by 4 and then a shift by 10 give 14.
    return a *= b;
}

TEST(BoundingSphereTest, TheRadiusGrowsByTheLargestAxisScaleAndIgnoresTranslation)
{
    const BoundingSphere sphere{{1, 2, 3}, 1.5f};
    struct Case {
        const char* name;
        Matrix4<float> m;
        Vector3<float> centre;
        float radius;
    };
    // Scale (2, 3, 1) gives 1.5 * 3 = 4.5. Halving only z leaves 1 as the largest scale, so the
    // radius stays 1.5.
    const Case cases[] = {
        {"identity", Matrix4<float>(), {1, 2, 3}, 1.5f},
        {"scale (2, 3, 1)", scale(2, 3, 1), {2, 6, 3}, 4.5f},
        {"scale (1, 1, 0.5) shrinks nothing but z", scale(1, 1, 0.5f), {1, 2, 1.5f}, 1.5f},
        {"translation", translation(10, -20, 5), {11, -18, 8}, 1.5f},
        {"translation after scale", product(translation(10, 0, 0), scale(4, 1, 1)), {14, 2, 3}, 6},
        {"rotation", Matrix4<float>::rotation({0, 0, std::numbers::pi_v<float> / 2}), {-2, 1, 3}, 1.5f},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const BoundingSphere moved = sphere.transform(row.m);
        EXPECT_NEAR(moved.centre.x, row.centre.x, 1e-5f);
        EXPECT_NEAR(moved.centre.y, row.centre.y, 1e-5f);
        EXPECT_NEAR(moved.centre.z, row.centre.z, 1e-5f);
        EXPECT_NEAR(moved.radius, row.radius, 1e-5f);
    }
}

TEST(BoundingSphereTest, ANeverCulledSphereStaysNeverCulled)
{
    const BoundingSphere sphere{{1, 1, 1}, 0};
    const BoundingSphere moved = sphere.transform(product(translation(3, 0, 0), scale(5, 5, 5)));
    // Radius 0 marks a sphere that is never culled, so it must stay exactly 0. The centre still
    // moves: 1 * 5 + 3 = 8.
    EXPECT_EQ(moved.radius, 0);
    EXPECT_NEAR(moved.centre.x, 8, 1e-5f);
}

} // namespace
} // namespace norv::math
