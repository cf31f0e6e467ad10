/*
 * Forms the top of a node tree, restarting the world matrix before its children render and keeping
 * a list of cameras it does not own.
 */
#include "norv/lib3d/node/root_node.h"

#include "norv/lib3d/node/node_visitor.h"

namespace norv::lib3d::node {

RootNode::RootNode(const Atom& name) : Node(name, nullptr) {}

RootNode::~RootNode()
{
    // Done in the destructor's body, while cameras_ and the other members still exist.
    delete_children();
}

void RootNode::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    world_ = math::Matrix4<float>();
    render_children(hardware, context);
}

void RootNode::accept(NodeVisitor& visitor)
{
    visitor.visit(*this);
}

void RootNode::remove_camera(Camera* camera)
{
    std::erase(cameras_, camera);
}

} // namespace norv::lib3d::node
