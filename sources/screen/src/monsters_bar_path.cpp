#include "quobble/screen/monsters_bar_path.h"

#include <cmath>
#include <cstddef>

namespace {

using Vector = norv::math::Vector2<float>;

// The bar's design, pixels with y up.
const Vector design_points[] = {
    {43, 27},   {62, 40},   {79, 48},   {99, 51},   {118, 51},  {140, 49},  {162, 44},  {183, 37},  {202, 31},
    {227, 24},  {246, 22},  {265, 26},  {283, 36},  {302, 46},  {320, 53},  {339, 53},  {355, 45},  {371, 31},
};

Vector Difference(const Vector& a, const Vector& b)
{
    return {a.x - b.x, a.y - b.y};
}

Vector Between(const Vector& from, const Vector& to, float f)
{
    return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
}

float Length(const Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The unit normal on the right of the way from a to b.
Vector SegmentNormal(const Vector& a, const Vector& b)
{
    const Vector direction = Difference(b, a);
    return norv::math::normalize({direction.y, -direction.x});
}

// The value at t along the curve, straight between two points; beyond the
// end the last. A t that is not a number passes no test and lands there too.
Vector Interpolate(const std::vector<float>& distances, const std::vector<Vector>& values, float t)
{
    for (std::size_t i = 1; i < distances.size(); ++i) {
        if (t <= distances[i])
            return Between(values[i - 1], values[i], (t - distances[i - 1]) / (distances[i] - distances[i - 1]));
    }
    return values.back();
}

} // namespace

MonstersBarPath::MonstersBarPath() : points_(std::begin(design_points), std::end(design_points))
{
    const std::size_t last = points_.size() - 1;
    float total = 0;
    for (std::size_t i = 0; i < last; ++i)
        total += Length(Difference(points_[i], points_[i + 1]));
    distances_.push_back(0);
    for (std::size_t i = 0; i < last; ++i)
        distances_.push_back(distances_[i] + Length(Difference(points_[i], points_[i + 1])) / total);

    normals_.push_back(SegmentNormal(points_[0], points_[1]));
    for (std::size_t i = 1; i < last; ++i)
        normals_.push_back(norv::math::normalize(SegmentNormal(points_[i], points_[i + 1]) +
                                                 SegmentNormal(points_[i - 1], points_[i])));
    normals_.push_back(SegmentNormal(points_[last - 1], points_[last]));
}

norv::math::Vector2<float> MonstersBarPath::PositionAt(float t) const
{
    return Interpolate(distances_, points_, t);
}

norv::math::Vector2<float> MonstersBarPath::NormalAt(float t) const
{
    return norv::math::normalize(Interpolate(distances_, normals_, t));
}
