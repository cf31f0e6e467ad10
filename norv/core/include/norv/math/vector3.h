#pragma once
// Three-component vector: positions, Euler angles in radians, scales and RGB
// colours.

#include <cmath>
#include <limits>
#include <type_traits>

namespace norv::math {

template <class T>
struct Vector3 {
    static_assert(std::is_floating_point_v<T>, "equality is a floating-point tolerance");

    T x{};
    T y{};
    T z{};

    Vector3 operator+(const Vector3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    Vector3 operator-(const Vector3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    Vector3 operator*(T scalar) const { return {x * scalar, y * scalar, z * scalar}; }
    Vector3 operator/(T scalar) const { return {x / scalar, y / scalar, z / scalar}; }

    // Absolute, not relative, tolerance: setters skip values within it of the
    // current one, so a nearly unchanged position is not rewritten.
    bool operator==(const Vector3& other) const
    {
        const T tolerance = std::numeric_limits<T>::epsilon();
        return std::abs(x - other.x) < tolerance && std::abs(y - other.y) < tolerance &&
               std::abs(z - other.z) < tolerance;
    }

    T distance(const Vector3& other) const
    {
        const Vector3 d = *this - other;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
};

} // namespace norv::math
