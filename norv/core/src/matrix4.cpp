/*
 * Builds, multiplies and inverts 4 by 4 float matrices and applies them to points. The two point
 * products follow different conventions. With the point on the left it is a row vector:
 * translation comes from row 3 and nothing is divided. With the point on the right it is a column
 * vector: translation comes from column 3 and the result is divided by w.
 */
#include "norv/math/matrix4.h"

#include <cmath>
#include <utility>

// Everything here stays in single precision, in the written term order, so
// results are the same on every build.

namespace norv::math {

template <class T>
Matrix4<T>::Matrix4()
    : values_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}
{
}

template <class T>
Matrix4<T> Matrix4<T>::rotation(const Vector3<T>& angles)
{
    // Angles are in radians. For a column vector the result turns about x first, then y, then z.
    // The y turn runs opposite to the right-hand rule: at 90 degrees it takes (1, 0, 0) to (0, 0,
    // 1).
    const T cx = std::cos(angles.x);
    const T sx = std::sin(angles.x);
    const T cy = std::cos(angles.y);
    const T sy = std::sin(angles.y);
    const T cz = std::cos(angles.z);
    const T sz = std::sin(angles.z);

    // Row 3 and column 3 keep their identity values, so the rotation moves nothing.
    Matrix4 r;
    r(0, 0) = cy * cz;
    r(0, 1) = -sx * sy * cz - cx * sz;
    r(0, 2) = sx * sz - cx * sy * cz;
    r(1, 0) = cy * sz;
    r(1, 1) = cx * cz - sx * sy * sz;
    r(1, 2) = -cx * sy * sz - sx * cz;
    r(2, 0) = sy;
    r(2, 1) = sx * cy;
    r(2, 2) = cx * cy;
    return r;
}

template <class T>
Matrix4<T>& Matrix4<T>::operator*=(const Matrix4& other)
{
    // Built apart and assigned at the end, so other may alias this.
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            T sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += (*this)(i, k) * other(k, j);
            product(i, j) = sum;
        }
    }
    *this = product;
    return *this;
}

// The member templates are defined in this source, so another element type needs its own
// instantiation here to link.
template class Matrix4<float>;

namespace {

void swap_rows(Matrix4<float>& m, int a, int b)
{
    for (int column = 0; column < 4; ++column)
        std::swap(m(a, column), m(b, column));
}

void scale_row(Matrix4<float>& m, int row, float f)
{
    for (int column = 0; column < 4; ++column)
        m(row, column) *= f;
}

// row -= f * source
void subtract_row(Matrix4<float>& m, int row, int source, float f)
{
    for (int column = 0; column < 4; ++column)
        m(row, column) -= f * m(source, column);
}

} // namespace

// Gauss-Jordan elimination: each row step that turns a into the identity is repeated on r, which
// starts as the identity and ends as the inverse. m must be invertible, since every pivot is
// divided by.
Matrix4<float> inverse(const Matrix4<float>& m)
{
    Matrix4<float> a = m;
    Matrix4<float> r;
    for (int i = 0; i < 4; ++i) {
        // Ties keep the earlier row.
        int pivot = i;
        // The largest entry of the column becomes the pivot, which avoids dividing by a zero on
        // the diagonal and limits rounding error.
        for (int j = i + 1; j < 4; ++j) {
            if (std::abs(a(j, i)) > std::abs(a(pivot, i)))
                pivot = j;
        }
        if (pivot != i) {
            swap_rows(a, i, pivot);
            swap_rows(r, i, pivot);
        }
        for (int j = 0; j < 4; ++j) {
            if (j == i) {
                // Taken before scaling, which turns a(i, i) into 1, because r needs the same
                // factor.
                const float f = 1.0f / a(i, i);
                scale_row(a, i, f);
                scale_row(r, i, f);
            } else {
                // Rows above i see the unscaled pivot, rows below see 1, and both come out 0: with
                // pivot 2 and entry 6, f is 3 before scaling and 6 after.
                const float f = a(j, i) / a(i, i);
                subtract_row(a, j, i, f);
                subtract_row(r, j, i, f);
            }
        }
    }
    return r;
}

Vector3<float> operator*(const Vector3<float>& point, const Matrix4<float>& m)
{
    const auto [x, y, z] = point;
    return {x * m(0, 0) + y * m(1, 0) + z * m(2, 0) + m(3, 0),
            x * m(0, 1) + y * m(1, 1) + z * m(2, 1) + m(3, 1),
            x * m(0, 2) + y * m(1, 2) + z * m(2, 2) + m(3, 2)};
}

Vector3<float> operator*(const Matrix4<float>& m, const Vector3<float>& point)
{
    const auto [x, y, z] = point;
    // w is 1 when row 3 is 0, 0, 0, 1, and the division then changes nothing.
    const float w = m(3, 0) * x + m(3, 1) * y + m(3, 2) * z + m(3, 3);
    return {(m(0, 0) * x + m(0, 1) * y + m(0, 2) * z + m(0, 3)) / w,
            (m(1, 0) * x + m(1, 1) * y + m(1, 2) * z + m(1, 3)) / w,
            (m(2, 0) * x + m(2, 1) * y + m(2, 2) * z + m(2, 3)) / w};
}

} // namespace norv::math
