#pragma once
// Double dispatch over the node classes: a node's accept() calls the
// operation of its own class. Plain nodes and every class without an
// operation of its own are visited as plain nodes; each operation does
// nothing unless a visitor overrides it.

namespace norv::lib3d::node {

class Animation2D;
class Camera;
class Image;
class Node;
class RootNode;
class Text;

class NodeVisitor {
public:
    virtual ~NodeVisitor() = default;

    virtual void visit(Node&) {}
    virtual void visit(RootNode&) {}
    virtual void visit(Camera&) {}
    virtual void visit(Animation2D&) {}
    virtual void visit(Image&) {}
    virtual void visit(Text&) {}
};

} // namespace norv::lib3d::node
