#include "norv/lib3d/node/model_node.h"

#include "norv/xml/stream_resource.h"

namespace norv::lib3d::node {

Model::Model(const Atom& name, Node* parent) : Node(name, parent) {}

Model::Model(const Model& other) : xml::Object(other), animate::Soul(other), Node(other), shaders_(other.shaders_) {}

Node* Model::clone() const
{
    auto* copy = new Model(*this);
    copy->set_type_name(Node::type());
    return copy;
}

animate::Node* Model::find_child(const Atom& name, bool recursive)
{
    if (name == shaders_.get_name())
        return &shaders_;
    return Node::find_child(name, recursive);
}

bool Model::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Shaders")
        return parser.ParseObject(shaders_);
    return Node::OnNode(parser, name);
}

} // namespace norv::lib3d::node
