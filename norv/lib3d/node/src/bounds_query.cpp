/*
 * Answers a bounds query with the upright rectangle spanned by two opposite corners of a flat
 * node, taken through its world matrix.
 */
#include "norv/lib3d/node/bounds_query.h"

#include <algorithm>
#include <limits>

#include "norv/math/vector3.h"

namespace norv::lib3d::node {

void report_rectangle(BoundsQuery& query, const math::Matrix4<float>& world, float x0, float y0, float x1, float y1,
                      bool has_size)
{
    // min and max keep left below right when the matrix mirrors the node: x from 0 to 10 scaled by
    // -1 gives left -10 and right 0.
    if (has_size) {
        const math::Vector3<float> a = world * math::Vector3<float>{x0, y0, 0};
        const math::Vector3<float> b = world * math::Vector3<float>{x1, y1, 0};
        query.left = std::min(a.x, b.x);
        query.right = std::max(a.x, b.x);
        query.top = std::max(a.y, b.y);
        query.bottom = std::min(a.y, b.y);
        query.empty = false;
    } else {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        query.left = query.top = query.right = query.bottom = nan;
        query.empty = true;
    }
    query.finish();
}

} // namespace norv::lib3d::node
