#pragma once
// The curve the monsters bar's slots sit on: 18 points of the bar's design
// (pixels, y up), with a unit normal at each and the normalised distance
// along the curve.

#include <vector>

#include "norv/math/vector2.h"

class MonstersBarPath {
public:
    MonstersBarPath();

    // t from 0 (the first point) to 1 (the last); beyond the end, or not a
    // number, the last point.
    norv::math::Vector2<float> PositionAt(float t) const;
    norv::math::Vector2<float> NormalAt(float t) const;

    const std::vector<norv::math::Vector2<float>>& GetPoints() const { return points_; }
    const std::vector<norv::math::Vector2<float>>& GetNormals() const { return normals_; }
    const std::vector<float>& GetDistances() const { return distances_; }

private:
    std::vector<norv::math::Vector2<float>> points_;
    std::vector<norv::math::Vector2<float>> normals_;
    std::vector<float> distances_;
};
