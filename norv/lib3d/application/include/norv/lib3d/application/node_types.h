#pragma once
// Registers the engine's scene node types with the node factory for its
// lifetime, in the engine's fixed order, and removes them in the reverse
// order.

namespace norv::lib3d {

class NodeTypes {
public:
    NodeTypes();
    ~NodeTypes();
    NodeTypes(const NodeTypes&) = delete;
    NodeTypes& operator=(const NodeTypes&) = delete;
};

} // namespace norv::lib3d
