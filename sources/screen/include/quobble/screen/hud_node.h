#pragma once
// The nodes a screen file must provide, found by name below the screen's
// root (at any depth unless told otherwise). A screen file that lacks one,
// or has it as another kind of node, fails at once with the looking function
// named, never later by a null pointer.

#include <type_traits>

#include "norv/core/atom.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/node.h"

// The node of that name and type (any type for Node), or null.
template <class T>
T* FindHudNode(norv::lib3d::node::Node* root, const char* name, bool recursive = true)
{
    norv::lib3d::node::Node* node = root != nullptr ? root->find_node(norv::Atom(name), recursive) : nullptr;
    if constexpr (std::is_same_v<T, norv::lib3d::node::Node>)
        return node;
    else
        return node != nullptr ? norv::lib3d::node::node_cast<T>(node) : nullptr;
}

// Throws norv::Gluck (where, Node "NAME" not found) without it.
template <class T>
T& RequireHudNode(norv::lib3d::node::Node* root, const char* name, const char* where, bool recursive = true)
{
    T* node = FindHudNode<T>(root, name, recursive);
    if (node == nullptr)
        throw norv::Gluck(where, norv::String("Node \"") + name + "\" not found");
    return *node;
}
