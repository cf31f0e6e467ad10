#pragma once
// What a node reports of its screen extent to a bounds query. Only node types
// with a known size answer; the others leave the query alone.

namespace norv::lib3d::node {

class BoundsQuery;

class BoundsProvider {
public:
    virtual ~BoundsProvider() = default;

    virtual void report_bounds(BoundsQuery&) {}
};

} // namespace norv::lib3d::node
