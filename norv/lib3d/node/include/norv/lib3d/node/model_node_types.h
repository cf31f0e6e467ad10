#pragma once
// Registers the engine's node types that draw 3-D meshes (models, spheres,
// boxes) for its lifetime, and removes them in the reverse order. Held
// beside EngineNodeTypes, whose library cannot see these types.

namespace norv::lib3d::node {

class ModelNodeTypes {
public:
    ModelNodeTypes();
    ~ModelNodeTypes();
    ModelNodeTypes(const ModelNodeTypes&) = delete;
    ModelNodeTypes& operator=(const ModelNodeTypes&) = delete;
};

} // namespace norv::lib3d::node
