#pragma once
// "Billboard": turns its subtree to face the camera. Each pass its world
// matrix becomes the camera's orientation at its own world position, so its
// children are drawn facing the viewer. It draws nothing itself.

#include "norv/lib3d/node/node.h"

namespace norv::lib3d::node {

class Billboard : public Node {
public:
    Billboard(const Atom& name, Node* parent);

    // "Billboard".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;

    // "Restricted" (kept and read back; it does not change the drawing),
    // then Node's.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;
    using Node::change_attribute;
    using Node::get_attribute;

    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

private:
    bool restricted_ = false;
};

} // namespace norv::lib3d::node
