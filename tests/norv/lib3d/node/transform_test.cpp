// Local matrices, their splitting into Position, Rotation and Scale, and the
// Euler angles of rotations.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "scene_test_support.h"

namespace norv::lib3d::node {
namespace {

using namespace testing_support;

class TransformTest : public SceneTest {};

TEST_F(TransformTest, TheLocalMatrixScalesThenRotatesThenMoves)
{
    Node node("n", &root);
    const Vector rotation{0.3f, -0.4f, 1.1f};
    node.change_attribute(Atom("Rotation"), rotation);
    node.change_attribute(Atom("Scale"), Vector{2, 3, 4});
    node.set_position({5, 6, 7});
    const Matrix& local = node.get_local_matrix();

    // The expected third row is written out by hand: (sin y, sin x cos y, cos x cos y). Each
    // column carries the scale of its own axis, 2, 3 and 4, which shows that the scale comes
    // before the rotation. The other way round the whole row would be multiplied by 4.
    const float cx = std::cos(rotation.x), sx = std::sin(rotation.x);
    const float cy = std::cos(rotation.y), sy = std::sin(rotation.y);
    EXPECT_NEAR(local(2, 0), sy * 2, 1e-6f);
    EXPECT_NEAR(local(2, 1), sx * cy * 3, 1e-6f);
    EXPECT_NEAR(local(2, 2), cx * cy * 4, 1e-6f);
    // A point on the local x axis: scaled, turned by column 0, then moved.
    const Matrix turn = Matrix::rotation(rotation);
    // For (1, 0, 0) only column 0 counts: it is doubled by the x scale, then (5, 6, 7) is added
    // unscaled.
    expect_near(local * Vector{1, 0, 0}, Vector{turn(0, 0) * 2 + 5, turn(1, 0) * 2 + 6, turn(2, 0) * 2 + 7});
}

TEST_F(TransformTest, SplittingTheLocalMatrixGivesTheTransformBack)
{
    // The angles come back as they went in only while y stays within a quarter turn and x and z
    // within a half turn, so the cases keep to that, going up to 1.5 in y. Beyond it another
    // triple gives the same matrix.
    const struct {
        Vector position, rotation, scale;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, -2, 3}, {0.5f, 0.25f, -1.5f}, {2, 0.5f, 3}},
        {{-4, 0, 9}, {-2.5f, -1.5f, 3}, {1, 1, 1}},
        {{0, 0, -1}, {3, 1.5f, 0.1f}, {0.1f, 10, 2}},
    };
    for (const auto& c : cases) {
        Node source("source", &root);
        source.set_position(c.position);
        source.set_rotation(c.rotation);
        source.set_scale(c.scale);
        Node split("split", &root);
        split.set_local_matrix(source.get_local_matrix());
        expect_near(split.get_position(), c.position);
        expect_near(split.get_rotation(), c.rotation, 1e-4f);
        expect_near(split.get_scale(), c.scale, 1e-5f);
    }
}

TEST_F(TransformTest, AMirroredMatrixSplitsIntoANegativeXScale)
{
    // A matrix shows by the sign of its determinant whether it mirrors, not along which axis, so
    // the split puts the mirror in x. Scales (1, -1, 1) have the product -1 and come back as (-1,
    // 1, 1); (-1, -1, 1) have the product 1 and come back as (1, 1, 1).
    const struct {
        Vector rotation, scale, split_scale;
    } cases[] = {
        {{0, 0, 0.5f}, {-1, 1, 1}, {-1, 1, 1}},
        {{0.3f, -0.2f, 1.1f}, {-2, 0.5f, 3}, {-2, 0.5f, 3}},
        // Mirrored in y, then turned: the same transform, mirrored in x and
        // turned by a half turn more.
        {{0.3f, -0.2f, 1.1f}, {1, -1, 1}, {-1, 1, 1}},
        // Mirrored twice is a half turn, no mirror.
        {{0, 0, 0.5f}, {-1, -1, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        Node source("source", &root);
        source.set_position({1, 2, 3});
        source.set_rotation(c.rotation);
        source.set_scale(c.scale);
        Node split("split", &root);
        split.set_local_matrix(source.get_local_matrix());
        expect_near(split.get_scale(), c.split_scale, 1e-5f);
        // The angles may differ from those set, by the half turn that moves the mirror to x, so
        // the whole matrices are compared instead.
        expect_near(split.get_local_matrix(), source.get_local_matrix(), 1e-5f);
    }
}

TEST_F(TransformTest, AZeroScaleColumnIsKeptWithoutDividingByIt)
{
    Node source("source", &root);
    source.set_rotation({0.2f, 0.3f, 0.4f});
    source.set_scale({0, 2, 1});
    Node split("split", &root);
    split.set_local_matrix(source.get_local_matrix());
    expect_near(split.get_scale(), {0, 2, 1});
    // With an x scale of 0 the first column is all zeros and its direction is lost. The angles
    // cannot be recovered, so they need only be finite.
    const Vector r = split.get_rotation();
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
}

TEST_F(TransformTest, EulerAnglesInvertTheRotationAwayFromTheGimbal)
{
    // As with the split, y must lie between -pi/2 and pi/2 for the same angles to come back.
    const Vector angles[] = {{0.1f, 0.2f, 0.3f}, {-3, 1.5f, 2}, {2, -1.5f, -0.5f}};
    for (const Vector& a : angles)
        expect_near(euler_angles(Matrix::rotation(a)), a, 1e-4f);
}

TEST_F(TransformTest, AtTheGimbalXAndZAreTurnedByPi)
{
    // y = asin(1) is not below 1.5707963: without the turn x and z would both
    // come out as -pi.
    const Vector angles = euler_angles(Matrix::rotation({0, std::asin(1.0f), 0}));
    expect_near(angles, {0, std::asin(1.0f), 0}, 1e-6f);

    const Matrix tilted = Matrix::rotation({0.3f, -std::asin(1.0f), 0.2f});
    // At the gimbal x and z turn about the same axis, so many pairs of them give one rotation.
    // Only the rebuilt matrix can be compared, not the angles.
    expect_near(Matrix::rotation(euler_angles(tilted)), tilted);
}

TEST_F(TransformTest, ASineRoundedPastOneStillGivesAngles)
{
    for (const float sine : {1.0000001f, -1.0000001f, 1.01f}) {
        Matrix m = Matrix::rotation({0, std::asin(1.0f), 0});
        // Element (2, 0) is the sine of y, and asin of a value even slightly beyond 1 is NaN. Such
        // sines must be taken as 1 or -1, giving a quarter turn either way.
        m(2, 0) = sine;
        const Vector angles = euler_angles(m);
        EXPECT_FALSE(std::isnan(angles.x) || std::isnan(angles.y) || std::isnan(angles.z)) << sine;
        EXPECT_NEAR(std::abs(angles.y), std::asin(1.0f), 1e-6f);
    }
}

TEST_F(TransformTest, SetPositionWithinTheToleranceChangesNothing)
{
    Node node("n", &root);
    node.set_position({0.25f, 0.5f, 3});
    render();
    // Rendering clears the dirty flag. Were it still set here, the checks below would say nothing
    // about set_position.
    ASSERT_FALSE(node.is_world_dirty());

    // At this size 1e-7 is more than the spacing of floats, so these are different numbers. That x
    // is still exactly 0.25 shows that the new position was dropped, not stored without marking.
    node.set_position({0.25f + 1e-7f, 0.5f - 1e-7f, 3});
    EXPECT_FALSE(node.is_world_dirty());
    EXPECT_EQ(node.get_position().x, 0.25f);

    node.set_position({0.25f, 2.5f, 3});
    EXPECT_TRUE(node.is_world_dirty());
    // Patched into the cached matrix.
    EXPECT_EQ(node.get_local_matrix()(1, 3), 2.5f);
}

TEST_F(TransformTest, AnimatedVectorsSetTheTransform)
{
    Node node("n", &root);
    const char* names[] = {"Position", "Rotation", "Scale"};
    for (const char* name : names) {
        EXPECT_TRUE(node.change_attribute(Atom(name), Vector{0.5f, 0.25f, 2}));
        Vector value;
        EXPECT_TRUE(node.get_attribute(Atom(name), value));
        // A tolerance of 0 asks for the very values that were set.
        expect_near(value, {0.5f, 0.25f, 2}, 0);
    }
    Vector value;
    // An unknown name is refused by returning false, for writing and for reading alike.
    EXPECT_FALSE(node.change_attribute(Atom("Colour"), Vector{}));
    EXPECT_FALSE(node.get_attribute(Atom("Colour"), value));
}

} // namespace
} // namespace norv::lib3d::node
