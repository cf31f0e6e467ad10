#pragma once
// A question about a node's screen extent: node types with a known size
// write their world rectangle into it when it accepts them, then finish it.

#include "norv/math/matrix4.h"

namespace norv::lib3d::node {

class BoundsProvider;

class BoundsQuery {
public:
    virtual ~BoundsQuery() = default;

    virtual bool accepts(const BoundsProvider&) { return true; }
    // Called by every node that reported, whatever it found.
    virtual void finish() {}

    // World units, y upwards: top is the larger y. Quiet NaNs and empty when
    // the node has no size yet.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool empty = true;
};

// Fills the query from the rectangle (x0, y0)-(x1, y1) of the node's plane
// under its world matrix; an empty rectangle when the size is 0.
void report_rectangle(BoundsQuery& query, const math::Matrix4<float>& world, float x0, float y0, float x1, float y1,
                      bool has_size);

} // namespace norv::lib3d::node
