#pragma once
// "Gradient": a double-sided rectangle whose colour and opacity run from a
// start edge to the opposite edge, with colours per vertex and no texture.
// Everything comes from the scene file. Its children are not drawn.

#include <cstdint>

#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/node.h"

namespace norv::lib3d::node {

class Gradient : public Node, public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    // GradientDirection: the way from the start edge to the end edge.
    enum Direction : std::int32_t { left = 0, right = 1, up = 2, down = 3 };

    Gradient(const Atom& name, Node* parent);
    Gradient(const Gradient& other);
    ~Gradient() override;

    // "Gradient".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    void add_hardware(hard::Hardware* hardware) override;

    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

private:
    void rebuild_gradient_plane();

    bool dirty_ = false;
    math::Vector3<float> start_color_{1, 1, 1};
    math::Vector3<float> end_color_{0, 0, 0};
    float start_transparency_ = 1.0f;
    float end_transparency_ = 0.0f;
    float width_ = 0;
    float height_ = 0;
    // "LEFT" and "TOP".
    std::int32_t align_x_ = 1;
    std::int32_t align_y_ = 3;
    std::int32_t direction_ = left;
};

} // namespace norv::lib3d::node
