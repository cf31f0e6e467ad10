#pragma once
// The base of the node types that draw model files: a scene node with a
// "Shaders" material list, one material per slice of the mesh. A bare model
// node reports the type "Node" and draws only its children.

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

    const ShaderList& get_shaders() const { return shaders_; }

protected:
    ShaderList shaders_{Atom("Shaders")};
};

} // namespace norv::lib3d::node
