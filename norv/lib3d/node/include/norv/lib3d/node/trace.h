#pragma once
// "Trace": a flat ribbon 64 units wide along a curve, the spline of its
// "EnvelopeTCB" child sampled over the times 0 to 1, textured along its
// length and tinted half transparent, with the material of its "Shader"
// child. The ribbon is built again on every draw.

#include <vector>

#include "norv/animate/envelope_tcb.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/material/material.h"
#include "norv/lib3d/node/node.h"

namespace norv::lib3d::node {

class Trace : public Node, public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    // A curve that jumps is sampled no finer than this step, and a curve is
    // never cut into more samples than this.
    static constexpr double min_step = 1.0 / 65536;
    static constexpr std::size_t max_samples = 4096;

    Trace(const Atom& name, Node* parent);
    // The same material and curve, with buffers of its own.
    Trace(const Trace& other);
    ~Trace() override;

    // "Trace".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    void add_hardware(hard::Hardware* hardware) override;

    // The curve's points, each at most 5 units from the one before in every
    // coordinate unless the curve jumps there, ending at time 1.
    void sample(std::vector<math::Vector3<float>>& points, std::vector<math::Vector3<float>>& directions) const;
    // Builds the ribbon and uploads it to every device; answers its
    // triangles.
    int update_buffer();

    // The material by its name, so animations drive its colours; then Node's.
    animate::Node* find_child(const Atom& name, bool recursive) override;
    // "Shader" into the material, "EnvelopeTCB" into the curve.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

private:
    math::Vector3<float> direction(double t) const;

    material::Material material_;
    animate::EnvelopeTCB<math::Vector3<float>> envelope_;
};

} // namespace norv::lib3d::node
