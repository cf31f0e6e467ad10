#pragma once
// 4x4 matrix stored row by row: the first four values are row 0.
//
// Two point transforms share it. The row-vector affine one (point * matrix)
// reads the translation from row 3; the column-vector projective one
// (matrix * point) reads it from column 3 and divides by w. Each caller uses the
// one its convention needs.

#include "norv/math/vector3.h"

namespace norv::math {

template <class T>
class Matrix4 {
public:
    Matrix4(); // the identity

    // Euler angles in radians; for column vectors this is Rz(z) Ry(-y) Rx(x).
    static Matrix4 rotation(const Vector3<T>& angles);

    // this = this x other; other may be this matrix itself.
    Matrix4& operator*=(const Matrix4& other);

    T& operator()(int row, int column) { return values_[row * 4 + column]; }
    const T& operator()(int row, int column) const { return values_[row * 4 + column]; }

    // The 16 values row by row, as the graphics device takes them.
    const T* data() const { return values_; }

private:
    T values_[16];
};

extern template class Matrix4<float>;

// Gauss-Jordan elimination with partial pivoting. A singular matrix is not
// detected: its zero pivot yields infinities or NaNs.
Matrix4<float> inverse(const Matrix4<float>& m);

// Affine, point as a row vector: x' = x m00 + y m10 + z m20 + m30, and so on.
Vector3<float> operator*(const Vector3<float>& point, const Matrix4<float>& m);

// Projective, point as a column vector: x' = (m00 x + m01 y + m02 z + m03) / w
// with w = m30 x + m31 y + m32 z + m33. A point with w = 0 yields infinities.
Vector3<float> operator*(const Matrix4<float>& m, const Vector3<float>& point);

} // namespace norv::math
