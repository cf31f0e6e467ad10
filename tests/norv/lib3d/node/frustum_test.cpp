/*
 * Checks how a frustum sorts spheres into inside, intersecting and outside, for a box and for a
 * perspective view that both open along +z. The tests build the planes with set_box or
 * set_perspective, read some of them back, then hand spheres to classify. The point tables go
 * through expect_points with radius 0, so a point there counts as intersecting only when it lies
 * exactly on a plane.
 */
#include "norv/lib3d/frustum.h"

#include <initializer_list>
#include <numbers>

#include <gtest/gtest.h>

namespace norv::lib3d {
namespace {

using Side = Frustum::Side;

constexpr float quarter_turn = std::numbers::pi_v<float> / 2;

struct PointCase {
    math::Vector3<float> centre;
    Side side;
};

// Spheres of radius 0 at each point.
void expect_points(const Frustum& frustum, std::initializer_list<PointCase> cases)
{
    for (const PointCase& row : cases) {
        SCOPED_TRACE(testing::Message() << row.centre.x << ", " << row.centre.y << ", " << row.centre.z);
        EXPECT_EQ(frustum.classify({row.centre, 0}), row.side);
    }
}

// Spans x from -20 to 20, y from -10 to 10 and z from 1 to 100: the near and far distances come
// first, then the full width and height, not their halves.
Frustum box()
{
    Frustum frustum;
    frustum.set_box(1, 100, 40, 20);
    return frustum;
}

TEST(FrustumTest, ANewFrustumHoldsSixDefaultPlanes)
{
    const Frustum frustum;
    for (int i = 0; i < Frustum::plane_count; ++i) {
        const Frustum::Plane& plane = frustum.get_plane(static_cast<Frustum::PlaneIndex>(i));
        EXPECT_EQ(plane.normal, (math::Vector3<float>{0, 0, 1}));
        EXPECT_EQ(plane.distance, 0);
        EXPECT_EQ(plane.point, (math::Vector3<float>{0, 0, 0}));
    }
}

TEST(FrustumTest, BoxPlanesBoundTheBoxAndKeepTheirPoints)
{
    const Frustum frustum = box();
    EXPECT_EQ(frustum.get_plane(Frustum::far_plane).point, (math::Vector3<float>{0, 0, 100}));
    EXPECT_EQ(frustum.get_plane(Frustum::left_plane).point, (math::Vector3<float>{-20, 0, 0}));

    expect_points(frustum, {
        {{0, 0, 50}, Side::inside},
        {{19, 9, 2}, Side::inside},
        {{-21, 0, 50}, Side::outside},
        {{21, 0, 50}, Side::outside},
        {{0, 11, 50}, Side::outside},
        {{0, -11, 50}, Side::outside},
        {{0, 0, 0.5f}, Side::outside},
        {{0, 0, 101}, Side::outside},
        {{20, 0, 50}, Side::intersecting},
    });
}

// The left plane is at x = -20. A sphere of radius 2 at x = -18 is exactly 2 inside it and still
// intersects; at -17.5 the gap is 2.5, so it is inside. Equality counts as touching from the outer
// side too.
TEST(FrustumTest, TouchingAPlaneIntersectsIt)
{
    const Frustum frustum = box();
    struct Case {
        const char* name;
        math::BoundingSphere sphere;
        Side side;
    };
    const Case cases[] = {
        {"touching the left plane from inside", {{-18, 0, 50}, 2}, Side::intersecting},
        {"just clear of it", {{-17.5f, 0, 50}, 2}, Side::inside},
        {"radius 0 on the near plane", {{0, 0, 1}, 0}, Side::intersecting},
        {"touching the left plane from outside", {{-22, 0, 50}, 2}, Side::intersecting},
        {"just beyond it", {{-22.5f, 0, 50}, 2}, Side::outside},
        {"around the whole box", {{0, 0, 50}, 1000}, Side::intersecting},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(frustum.classify(row.sphere), row.side);
    }
}

TEST(FrustumTest, OutsideAnyPlaneIsOutsideWhateverTheOthersSay)
{
    // Behind the near plane and crossing every side plane; then outside only
    // the last plane while crossing the first.
    const Frustum frustum = box();
    EXPECT_EQ(frustum.classify({{0, 0, -30}, 25}), Side::outside);
    // The centre lies on the near plane but 30 below the bottom one at y = -10, far more than the
    // radius 5. Stopping at the first crossed plane would wrongly answer intersecting.
    EXPECT_EQ(frustum.classify({{0, -40, 1}, 5}), Side::outside);
}

TEST(FrustumTest, PerspectivePlanesFollowTheOpeningAngles)
{
    Frustum frustum;
    frustum.set_perspective(1, 100, quarter_turn, quarter_turn);
    const float c = std::cos(quarter_turn / 2);
    // Normals point into the frustum: with a half angle of 45 degrees the right plane's is (-c, 0,
    // c), c being about 0.707.
    EXPECT_NEAR(frustum.get_plane(Frustum::right_plane).normal.x, -c, 1e-6f);
    EXPECT_NEAR(frustum.get_plane(Frustum::right_plane).normal.z, c, 1e-6f);
    EXPECT_NEAR(frustum.get_plane(Frustum::top_plane).normal.y, -c, 1e-6f);
    EXPECT_EQ(frustum.get_plane(Frustum::far_plane).distance, -100);

    // At z = 5 the view reaches 5 to each side, so 4 is inside and 6 outside.
    expect_points(frustum, {
        {{0, 0, 5}, Side::inside},
        {{6, 0, 5}, Side::outside},
        {{-6, 0, 5}, Side::outside},
        {{0, 6, 5}, Side::outside},
        {{0, -6, 5}, Side::outside},
        {{4, 4, 5}, Side::inside},
        {{0, 0, 0.5f}, Side::outside},
        {{0, 0, 150}, Side::outside},
    });
}

TEST(FrustumTest, HorizontalAndVerticalAnglesAreIndependent)
{
    // As a camera with a field of view of a quarter turn and aspect 2 builds it.
    Frustum frustum;
    // Halving the tangent gives 0.5: at z = 10 the view reaches 5 sideways but 10 up. So x = 6 is
    // outside while y = 9 is inside, which fails if either angle is used for both.
    const float horizontal = 2 * std::atan(std::tan(quarter_turn / 2) / 2);
    frustum.set_perspective(1, 100, horizontal, quarter_turn);
    expect_points(frustum, {
        {{3, 0, 10}, Side::inside},
        {{6, 0, 10}, Side::outside},
        {{0, 9, 10}, Side::inside},
    });
}

} // namespace
} // namespace norv::lib3d
