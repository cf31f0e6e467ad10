#pragma once
// "Box": the cube from -1 to 1 on every axis, 24 vertices with a normal per
// face; the whole cube is drawn once per material (materials are passes).

#include "norv/lib3d/node/primitive.h"

namespace norv::lib3d::node {

class Box : public Primitive {
public:
    Box(const Atom& name, Node* parent);
    Box(const Box& other);

    // "Box".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;

    // A "Shader" element adds one material when it parses; then the model
    // node's elements.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

    // Builds the cube into every device's buffers.
    void create();
};

} // namespace norv::lib3d::node
