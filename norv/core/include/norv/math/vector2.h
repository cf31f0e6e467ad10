#pragma once
// Two-component vector: float for screen and texture positions, int for pointer
// positions.

#include <cmath>

namespace norv::math {

template <class T>
struct Vector2 {
    T x{};
    T y{};

    Vector2 operator+(const Vector2& other) const { return {x + other.x, y + other.y}; }
};

// A zero vector has no direction and comes back as it is.
inline Vector2<float> normalize(const Vector2<float>& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f)
        return v;
    return {v.x / length, v.y / length};
}

} // namespace norv::math
