#pragma once
// The scene node: a named, transformable element of a tree that owns its
// children, can be driven by an animation, loads itself from a scene file and
// saves itself back, and hands what it draws to a render context. Node types
// derive from it. Every node is a soul: its life() advances its animation.
//
// World matrices: the render walk writes each visible child's world matrix as
// parent world x child local (the child's local alone when it ignores its
// parent), but only along paths where something changed. The world queries
// follow the same rule; they use the cached matrix while neither the node nor
// anything above it has changed since the last walk, and otherwise multiply
// the local matrices up the tree.

#include <list>
#include <memory>

#include "norv/animate/soul.h"
#include "norv/core/basic_string.h"
#include "norv/core/trackable.h"
#include "norv/lib3d/node/transformable.h"

namespace norv::animate {
class Animation;
}

namespace norv::lib3d {
class RenderContext;
namespace hard {
class Hardware;
}
} // namespace norv::lib3d

namespace norv::lib3d::node {

class NodeVisitor;

class Node : public Transformable, public virtual animate::Soul {
public:
    using Children = std::list<Node*>;

    // With a parent the node is appended to the parent's children, which own it.
    Node(const Atom& name, Node* parent);
    // A parentless copy of the transform, visibility and type name, with a
    // clone of every child and a copy of the animation bound to the copy.
    Node(const Node& other);
    Node& operator=(const Node&) = delete;
    // Deletes the children last first, then leaves the parent.
    ~Node() override;

    // "Node".
    static const Atom& type();
    const Atom& get_type() const override;
    // A parentless copy made by the most-derived class's copy constructor.
    virtual Node* clone() const;
    // Refreshes the world matrices of the visible children where needed and
    // renders them; node types add their own drawing first. Hidden children
    // are skipped with their subtrees. A node at the top of its tree takes
    // its local matrix as its world matrix.
    virtual void render_to_list(hard::Hardware* hardware, RenderContext& context);
    // The scene root above the node; null when the top is not a root node.
    virtual Node* get_root();
    virtual void accept(NodeVisitor& visitor);

    // Tree.
    Node* get_parent() const { return parent_; }
    const Children& get_children() const { return children_; }
    // Moves child to the end of this node's children. keep_local keeps its
    // local transform; otherwise it keeps its place in the world. A node
    // cannot become a child of its own subtree (norv::Gluck).
    void add_child(Node* child, bool keep_local);
    // Detaches child from whichever parent it has; without keep_local its
    // world transform becomes its local one.
    void remove_child(Node* child, bool keep_local);
    // A clone under the same parent, with the same world transform.
    Node* duplicate();
    void delete_children();
    // This node when it has the name, else the first child with it, searching
    // each child's subtree before the next child when recursive.
    Node* find_node(const Atom& name, bool recursive);

    // World transform.
    math::Matrix4<float> get_world_matrix(bool recompute = false);
    void set_world_matrix(const math::Matrix4<float>& world);
    math::Vector3<float> get_world_position();
    void set_world_position(const math::Vector3<float>& position);
    math::Vector3<float> get_world_rotation();
    void set_world_rotation(const math::Vector3<float>& rotation);
    float get_world_z();
    void set_world_z(float z);
    // Turns the node so that its z axis points at target (world) with up as
    // near its y axis as possible; cameras aim this way.
    void look_at(const math::Vector3<float>& target, const math::Vector3<float>& up);

    bool is_visible() const { return visible_; }
    void set_visible(bool visible);
    const math::Vector3<float>& get_top_vector() const { return top_vector_; }
    const String& get_target() const { return target_; }
    const String& get_children_resource() const { return children_resource_; }
    animate::Animation* get_animation() const { return animation_.get(); }
    bool get_animation_looped() const { return animation_looped_; }
    // The element name the node is saved under.
    const Atom& get_type_name() const { return type_name_; }

    // "Visibility" (readable) and "Opacity" (write only, and answered false
    // so that node types that draw with an opacity handle it too) show the
    // node above 0.5 and hide it otherwise.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;
    using Transformable::change_attribute;
    using Transformable::get_attribute;
    // "#AnyNode#" is the node itself; other names match children only.
    animate::Node* find_child(const Atom& name, bool recursive) override;

    // Advances the animation while the node and everything above it is shown.
    void life(double dt) override;

    // "Scene" merges into this node; a registered type name makes a child.
    // A scene load within its budget only (see create_from_resource).
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // Binds the animation to this node.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;
    void SaveAttributes(xml::Writer& writer) override;
    // The children under their type names, except those the "Children"
    // resource re-creates.
    void SaveNodes(xml::Writer& writer) override;

protected:
    void set_type_name(const Atom& type_name) { type_name_ = type_name; }
    // The resolved Target, kept by cameras.
    TrackingPointer& target_node() { return target_node_; }
    // A Target that names no node is forgotten, so it is not looked up again.
    void clear_target() { target_ = String(); }
    // The children's part of the walk, under this node's current world matrix.
    void render_children(hard::Hardware* hardware, RenderContext& context);

private:
    // The node whose world matrix this one's is relative to: null at the top
    // and for a node that ignores its parent.
    Node* transform_parent() const { return ignore_parent_ ? nullptr : parent_; }
    bool world_is_current() const;
    // The product of the rotations from the top down to this node.
    math::Matrix4<float> world_rotation_matrix() const;
    bool shown_in_tree() const;
    // Takes the node out of its parent's children. Answers its world matrix
    // from before, which the caller needs without keep_local.
    math::Matrix4<float> leave_parent(bool keep_local);
    void detach();
    void append_to(Node* parent);
    // Throws norv::GluckBadResource naming the scene that failed.
    void load_children(const String& resource);
    bool load_animation(const String& resource);

    bool visible_ = true;
    math::Vector3<float> top_vector_{0, 0, 1};
    String target_;
    TrackingPointer target_node_;
    Node* parent_ = nullptr;
    Children children_;
    Children::iterator list_position_;
    String children_resource_;
    // Set on the nodes that a "Children" resource made, which saving leaves
    // to the resource.
    bool from_children_resource_ = false;
    std::unique_ptr<animate::Animation> animation_;
    bool animation_looped_ = true;
    Atom type_name_;
};

// The node as a T when its type is T's, else null. node is not null.
template <class T>
T* node_cast(Node* node)
{
    return node->get_type() == T::type() ? static_cast<T*>(node) : nullptr;
}

} // namespace norv::lib3d::node
