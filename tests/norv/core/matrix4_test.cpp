/*
 * Checks the 4x4 matrix: its storage order, rotation, product, inverse and the two ways of
 * transforming a vector. Matrices are written out as rows through make and compared entry by entry
 * through expect_near, where a tolerance of 0 asks for exact equality and a small one allows for
 * rounding. The vector tests matter most for callers: vector * matrix and matrix * vector treat
 * the vector as a row and as a column, so they give different results for the same matrix.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

#include "norv/math/matrix4.h"

namespace norv::math {
namespace {

using Rows = std::array<std::array<float, 4>, 4>;

Matrix4<float> make(const Rows& rows)
{
    Matrix4<float> m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m(i, j) = rows[i][j];
    return m;
}

// The trace names the entry, so a failure inside the loops tells which of the sixteen differs.
// With a tolerance of 0, +0 and -0 still count as equal.
void expect_near(const Matrix4<float>& actual, const Matrix4<float>& expected, float tolerance)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "entry (" << i << ", " << j << ")");
            EXPECT_NEAR(actual(i, j), expected(i, j), tolerance);
        }
    }
}

void expect_near(const Vector3<float>& actual, const Vector3<float>& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Matrix4Test, StartsAsTheIdentityStoredRowByRow)
{
    Matrix4<float> m;
    expect_near(m, make({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}}), 0);
    m(3, 0) = 7;
    m(0, 3) = 9;
    // Row times four plus column: (3, 0) lies at 3 * 4 + 0 = 12 and (0, 3) at index 3. Stored by
    // columns, the two would change places.
    EXPECT_EQ(m.data()[12], 7);
    EXPECT_EQ(m.data()[3], 9);
}

TEST(Matrix4Test, RotationOfZeroAnglesIsTheIdentity)
{
    expect_near(Matrix4<float>::rotation({0, 0, 0}), Matrix4<float>(), 0);
}

TEST(Matrix4Test, RotationAboutZTurnsTheXAxisCounterClockwiseForColumnVectors)
{
    // The angles cover a small turn, about a quarter turn, a negative one and nearly a half turn,
    // so a wrong sign of sine or cosine shows up.
    for (const float a : {0.3f, 1.5707964f, -2.0f, 3.0f}) {
        SCOPED_TRACE(a);
        const Matrix4<float> r = Matrix4<float>::rotation({0, 0, a});
        expect_near(r * Vector3<float>{1, 0, 0}, {std::cos(a), std::sin(a), 0}, 1e-6f);
        // The row-vector transform applies the transpose: the opposite turn.
        expect_near(Vector3<float>{1, 0, 0} * r, {std::cos(a), -std::sin(a), 0}, 1e-6f);
    }
}

using Rows3 = std::array<std::array<double, 3>, 3>;

// Reference product in double precision, independent of the matrix class under test. The sums are
// accumulated in place, so p has to start zeroed.
Rows3 multiply(const Rows3& a, const Rows3& b)
{
    Rows3 p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                p[i][j] += a[i][k] * b[k][j];
    return p;
}

TEST(Matrix4Test, RotationIsZThenMinusYThenXForColumnVectors)
{
    const double x = 0.4, y = -1.1, z = 2.3;
    const Rows3 rx{{{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}}};
    // The angle about y is negated here; with +y the signs of the two sine entries would be
    // swapped and the comparison would fail.
    const Rows3 ry{{{std::cos(-y), 0, std::sin(-y)}, {0, 1, 0}, {-std::sin(-y), 0, std::cos(-y)}}};
    const Rows3 rz{{{std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}}};
    // The product is rz * ry * rx, so a column vector is turned about x first and about z last.
    // Narrowing to float happens only after the whole product, which keeps the rounding of the
    // expected entries to one step.
    const Rows3 e = multiply(rz, multiply(ry, rx));
    const Matrix4<float> expected = make({{{float(e[0][0]), float(e[0][1]), float(e[0][2]), 0},
                                           {float(e[1][0]), float(e[1][1]), float(e[1][2]), 0},
                                           {float(e[2][0]), float(e[2][1]), float(e[2][2]), 0},
                                           {0, 0, 0, 1}}});
    expect_near(Matrix4<float>::rotation({0.4f, -1.1f, 2.3f}), expected, 1e-6f);
}

TEST(Matrix4Test, ProductIsThisTimesOther)
{
    Matrix4<float> a = make({{{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {4, 0, 0, 1}}});
    const Matrix4<float> b = make({{{1, 0, 0, 0}, {3, 1, 0, 0}, {0, 0, 2, 0}, {0, 5, 0, 1}}});
    // Entry (0, 0) tells the order: row 0 of a with column 0 of b gives 1 * 1 + 2 * 3 = 7, while b
    // * a would give 1 there.
    a *= b;
    expect_near(a, make({{{7, 2, 0, 0}, {3, 1, 0, 0}, {0, 0, 2, 0}, {4, 5, 0, 1}}}), 0);
}

TEST(Matrix4Test, ProductAddsTermsInOrderInSinglePrecision)
{
    // 1e8 + 1 rounds back to 1e8 in single precision, so the row sums to 0;
    // wider intermediates or another order give 1.
    Matrix4<float> a = make({{{1e8f, 1, -1e8f, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}});
    // Column 0 is 1, 1, 1, 0, so entry (0, 0) of the product is just the sum of row 0 of a from
    // left to right.
    const Matrix4<float> ones = make({{{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 1}}});
    a *= ones;
    EXPECT_EQ(a(0, 0), 0.0f);
}

TEST(Matrix4Test, ProductWithItselfSquares)
{
    const Matrix4<float> original = make({{{1, 2, 3, 4}, {0, 1, 5, 6}, {7, 0, 1, 8}, {9, 10, 0, 1}}});
    Matrix4<float> expected = original;
    // The right operand is a separate copy, so this product cannot read what it has already
    // written and serves as the reference.
    expected *= Matrix4<float>(original);
    Matrix4<float> m = original;
    // Both operands are the same object. Entry (0, 0) becomes 1 + 0 + 21 + 36 = 58; were it stored
    // at once, the rest of row 0 would be computed from 58 instead of 1.
    m *= m;
    expect_near(m, expected, 0);
}

struct InverseCase {
    const char* name;
    Rows rows;
};

// GoogleTest finds this function by argument-dependent lookup and prints the name of the case
// instead of the raw bytes of the struct.
void PrintTo(const InverseCase& c, std::ostream* os)
{
    *os << c.name;
}

class InverseRoundTripTest : public testing::TestWithParam<InverseCase> {};

// Multiplies in both orders, since an inverse must cancel the matrix from the left and from the
// right, and rounding differs between the two.
TEST_P(InverseRoundTripTest, UndoesTheMatrixFromBothSides)
{
    const Matrix4<float> m = make(GetParam().rows);
    const Matrix4<float> inv = inverse(m);
    Matrix4<float> left = m;
    left *= inv;
    Matrix4<float> right = inv;
    right *= m;
    expect_near(left, Matrix4<float>(), 1e-5f);
    expect_near(right, Matrix4<float>(), 1e-5f);
}

// The last argument turns the case name into the test's suffix, so names must be unique and
// consist of letters, digits and underscores. The matrices include ones with zeros on the
// diagonal, which cannot be eliminated without exchanging rows.
INSTANTIATE_TEST_SUITE_P(
    Matrices, InverseRoundTripTest,
    testing::Values(
        InverseCase{"row_translation", {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2, -3, 5, 1}}}},
        // m(0, 0) = 0: only a row swap avoids dividing by zero.
        InverseCase{"zero_first_pivot", {{{0, 2, 1, 0}, {1, 0, 0, 3}, {4, 1, 3, 0}, {0, 0, 2, 1}}}},
        InverseCase{"zero_diagonal", {{{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}}}},
        InverseCase{"projection_like", {{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 1.5f, 1}, {0, 0, -4, 0}}}},
        InverseCase{"dense", {{{4, -2, 1, 3}, {3, 6, -4, 2}, {2, 1, 8, -5}, {1, -3, 2, 7}}}}),
    [](const testing::TestParamInfo<InverseCase>& info) { return info.param.name; });

TEST(InverseTest, NegatesATranslation)
{
    // Row 3 holds the largest entries of the first columns, so pivoting swaps
    // rows and the result carries rounding.
    const Matrix4<float> row = make({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2, -3, 5, 1}}});
    expect_near(inverse(row), make({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-2, 3, -5, 1}}}), 1e-6f);

    // The first three columns hold nothing but their 1, so elimination works on small whole
    // numbers and the result can be compared exactly.
    const Matrix4<float> column = make({{{1, 0, 0, 2}, {0, 1, 0, -3}, {0, 0, 1, 5}, {0, 0, 0, 1}}});
    expect_near(inverse(column), make({{{1, 0, 0, -2}, {0, 1, 0, 3}, {0, 0, 1, -5}, {0, 0, 0, 1}}}), 0);
}

TEST(InverseTest, MayReplaceItsOwnOperand)
{
    const Matrix4<float> original = make({{{0, 2, 1, 0}, {1, 0, 0, 3}, {4, 1, 3, 0}, {0, 0, 2, 1}}});
    Matrix4<float> m = original;
    // Reads m and assigns to it in one statement; the result must match the inverse taken from an
    // untouched copy to the last bit.
    m = inverse(m);
    expect_near(m, inverse(original), 0);
}

TEST(Matrix4Test, AffineAndProjectiveTransformsReadDifferentEntries)
{
    const Matrix4<float> m = make({{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {1, 2, 3, 2}}});
    const Vector3<float> p{1, 2, 3};

    // Row vector: x * row 0 + y * row 1 + z * row 2 + row 3, no division.
    const Vector3<float> affine = p * m;
    // For x: 1 * 1 + 2 * 5 + 3 * 9 + 1 = 39. Column 3 of the matrix plays no part.
    EXPECT_EQ(affine.x, 39);
    EXPECT_EQ(affine.y, 46);
    EXPECT_EQ(affine.z, 53);

    // Column vector: rows dotted with (x, y, z, 1), divided by w = 16.
    const Vector3<float> projective = m * p;
    // For x: (1 + 4 + 9 + 4) / 16 = 18 / 16 = 1.125. Dividing by a power of two is exact, so
    // equality can be asked for.
    EXPECT_EQ(projective.x, 1.125f);
    EXPECT_EQ(projective.y, 2.875f);
    EXPECT_EQ(projective.z, 4.625f);
}

} // namespace
} // namespace norv::math
