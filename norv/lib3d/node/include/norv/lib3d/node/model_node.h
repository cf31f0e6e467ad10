#pragma once
// The base of the node types that draw model files: a scene node with a
// "Shaders" material list, one material per slice of the mesh. A bare model
// node reports the type "Node" and draws only its children.
//
// The slices are checked when the node is built, as the model file itself
// arrives later: a count below zero, or slices that together run past the
// largest mesh the node can draw, refuse the node (and so the scene). Within
// that the sums of the slices stay well inside int.

#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/shader_list.h"

namespace norv::lib3d::node {

class Model : public Node {
public:
    Model(const Atom& name, Node* parent);
    // Node's copy with copies of the materials.
    Model(const Model& other);

    // A bare model node (type "Node") with the transform, the children and
    // the materials; what a derived type adds is not copied.
    Node* clone() const override;
    // "Shaders" answers the material list, through which animations reach a
    // material by name.
    animate::Node* find_child(const Atom& name, bool recursive) override;
    // "Shaders" parses into the list; other elements are Node's.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    // Node's, then the slices against the mesh.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;

    const ShaderList& get_shaders() const { return shaders_; }

protected:
    struct MeshSize {
        int vertices;
        int triangles;
    };
    // The largest mesh the slices may cover: any model file's; a shape
    // answers its own.
    virtual MeshSize get_mesh_size() const;

    ShaderList shaders_{Atom("Shaders")};
};

} // namespace norv::lib3d::node
