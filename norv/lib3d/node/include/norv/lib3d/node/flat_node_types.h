#pragma once
// Registers the engine's drawable node types that stand on pictures and
// materials for its lifetime, and removes them in the reverse order. Held
// beside EngineNodeTypes, whose library cannot see these types.

namespace norv::lib3d::node {

class FlatNodeTypes {
public:
    FlatNodeTypes();
    ~FlatNodeTypes();
    FlatNodeTypes(const FlatNodeTypes&) = delete;
    FlatNodeTypes& operator=(const FlatNodeTypes&) = delete;
};

} // namespace norv::lib3d::node
