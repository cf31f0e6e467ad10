#pragma once
// "Plane": the unit square from (0, 0) to (1, 1) in its node's plane, seen
// from both sides, with a material of its own from its "Shader" child. The
// node's Scale gives it its size. Its children are not drawn.

#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/material/material.h"
#include "norv/lib3d/node/node.h"

namespace norv::lib3d::node {

class Plane : public Node, public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    Plane(const Atom& name, Node* parent);
    // A plane with the same material and buffers of its own.
    Plane(const Plane& other);
    ~Plane() override;

    // "Plane".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    void add_hardware(hard::Hardware* hardware) override;

    material::Material& get_material() { return material_; }

    // "Shader" is read into the material.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

private:
    void fill_vb(hard::VertexBuffer& buffer);

    material::Material material_;
};

} // namespace norv::lib3d::node
