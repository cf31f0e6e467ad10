#pragma once
// "Sphere": a UV sphere of radius 1 whose "Tesselation" (2 to 32 rings
// from pole to pole) sets its fineness; each material draws the next slice
// of its triangles.

#include "norv/lib3d/node/primitive.h"

namespace norv::lib3d::node {

class Sphere : public Primitive {
public:
    Sphere(const Atom& name, Node* parent);
    Sphere(const Sphere& other);

    // "Sphere".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;

    // "Tesselation", kept as written until the shape is built; then Node's.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

    // Builds the shape with the tesselation clamped to 2..32, which becomes
    // the node's, into every device's buffers.
    void create(int tesselation);
    int get_tesselation() const { return tesselation_; }

protected:
    // The buffers create fills for the tesselation.
    MeshSize get_mesh_size() const override;

private:
    int tesselation_ = 8;
};

} // namespace norv::lib3d::node
