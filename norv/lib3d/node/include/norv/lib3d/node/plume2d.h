#pragma once
// "Plume2D": a trail, a flat strip of constant width along a polyline of
// world x-y points, in one colour and opacity. The node's own transform
// gives only the strip's depth. Its children are not drawn.

#include <vector>

#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/node.h"
#include "norv/math/vector2.h"

namespace norv::lib3d::node {

class Plume2D : public Node, public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    Plume2D(const Atom& name, Node* parent);
    Plume2D(const Plume2D& other);
    ~Plume2D() override;

    // "Plume2D".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    void add_hardware(hard::Hardware* hardware) override;

    // The strip follows the points from the next render on.
    void set_points(std::vector<math::Vector2<float>> points) { points_ = std::move(points); }
    void add_point(const math::Vector2<float>& point) { points_.push_back(point); }
    const std::vector<math::Vector2<float>>& get_points() const { return points_; }

    // "Width", "Transparency", "Color".
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

private:
    void rebuild_plume();

    float transparency_ = 0;
    math::Vector3<float> color_{1, 1, 1};
    bool rebuilt_ = false;
    float width_ = 0;
    std::vector<math::Vector2<float>> points_;
};

} // namespace norv::lib3d::node
