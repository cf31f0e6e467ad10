#pragma once
// The node factory: one process-wide map from type name to creator, through
// which scene files make their nodes. It exists from the first registration
// until the last type is removed. Main thread only.

#include <memory>

#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"

namespace norv::lib3d::node {

class Node;
class SceneLevel;

// Makes a node of one type named name, appended to parent when there is one.
using NodeCreator = Node* (*)(Node* parent, const Atom& name);

template <class T>
Node* create_node(Node* parent, const Atom& name)
{
    return new T(name, parent);
}

// A second registration of a type replaces the first.
void register_creator(const Atom& type, NodeCreator creator);
void unregister_creator(const Atom& type);
// Null when the type is not registered.
Node* create_by_type(Node* parent, const Atom& type, const Atom& name);

// A new "Node" under parent (which may be null) holding the scene read from
// the resource: its "Scene" element applies to the new node. Throws
// norv::GluckBadResource, with no node left behind, when the resource is
// missing or does not load; when a scene it includes through "Children"
// fails, the exception names that scene and mentions this one; when another
// resource a node needs (a font) fails, its own exception passes. One load holds
// at most 100,000 nodes, includes at most 1,000 "Children" scenes and nests
// elements and included scenes at most 256 levels deep; beyond that it fails
// the same way, naming the scene being read.
Node* create_from_resource(const Atom& name, Node* parent, const FilesystemString& resource);

// Parses the scene resource, whose document element must be "Scene", into an
// existing node, within the same budget. False when the resource is missing
// or does not load; throws norv::GluckBadResource when the budget runs out,
// a scene it includes fails or another resource a node needs fails.
bool load_scene_into(Node& node, const FilesystemString& resource);

// Held around several loads that together form one: every scene read while
// it lives shares one budget.
class SceneLoad {
public:
    SceneLoad();
    ~SceneLoad();
    SceneLoad(const SceneLoad&) = delete;
    SceneLoad& operator=(const SceneLoad&) = delete;

private:
    std::unique_ptr<SceneLevel> level_;
};

// Registers the engine's node types for its lifetime, in their fixed order,
// and removes them in the reverse order.
class EngineNodeTypes {
public:
    EngineNodeTypes();
    ~EngineNodeTypes();
    EngineNodeTypes(const EngineNodeTypes&) = delete;
    EngineNodeTypes& operator=(const EngineNodeTypes&) = delete;
};

} // namespace norv::lib3d::node
