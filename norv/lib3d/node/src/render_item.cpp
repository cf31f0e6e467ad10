/*
 * Builds a matrix of sixteen zeros, writing each element so that nothing depends on what the
 * default constructor leaves.
 */
#include "norv/lib3d/render_item.h"

namespace norv::lib3d {

math::Matrix4<float> RenderItem::zero_matrix()
{
    math::Matrix4<float> m;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m(row, column) = 0;
    return m;
}

} // namespace norv::lib3d
