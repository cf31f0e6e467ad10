/*
 * Keeps a tree of nodes in which a parent owns and deletes its children, and each child remembers
 * its place in the parent's list. World matrices are cached in world_ and refreshed top down while
 * rendering, with world_dirty_ carrying a change from a node into its subtree. Queries between
 * renders trust the cache only when nothing above is dirty, and otherwise multiply the local
 * matrices afresh. Moves in the tree go through detach() and append_to(), which keep parent_, the
 * list and list_position_ in step.
 */
#include "norv/lib3d/node/node.h"

#include <cmath>

#include "norv/animate/animation.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/names.h"
#include "norv/lib3d/node/node_visitor.h"

namespace norv::lib3d::node {

namespace {

using Vector = math::Vector3<float>;
using Matrix = math::Matrix4<float>;

// Turns the x angle of a look-at; deliberately not the float nearest to pi.
constexpr float look_at_turn = 3.1415925f;

Vector cross(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A zero vector stays zero.
Vector normalised(const Vector& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length == 0 ? v : v / length;
}

Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix p = a;
    p *= b;
    return p;
}

} // namespace

// type() is Node's own name even while a subclass is being built, so subclasses such as Plane set
// theirs in their constructors.
Node::Node(const Atom& name, Node* parent) : Transformable(name), type_name_(type())
{
    if (parent != nullptr)
        append_to(parent);
}

Node::Node(const Node& other)
    : xml::Object(other),
      animate::Soul(other),
      Transformable(other),
      visible_(other.visible_),
      top_vector_(other.top_vector_),
      animation_looped_(other.animation_looped_),
      type_name_(other.type_name_)
{
    for (const Node* child : other.children_)
        add_child(child->clone(), true);
    if (other.animation_) {
        // Comes after the children are cloned, because the animation is bound to the nodes of this
        // copy.
        animation_ = std::make_unique<animate::Animation>(*other.animation_);
        animation_->bind(*this, false);
    }
}

Node::~Node()
{
    delete_children();
    detach();
}

const Atom& Node::type()
{
    static const Atom name("Node");
    return name;
}

const Atom& Node::get_type() const
{
    return type();
}

Node* Node::clone() const
{
    return new Node(*this);
}

void Node::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    // Nothing above a top node writes its world matrix.
    if (parent_ == nullptr && world_dirty_)
        world_ = get_local_matrix();
    render_children(hardware, context);
}

void Node::render_children(hard::Hardware* hardware, RenderContext& context)
{
    for (Node* child : children_) {
        // A hidden child stays dirty from the change that hid it, so the
        // queries below it do not trust its stale matrix.
        if (!child->visible_)
            continue;
        // A dirty parent makes the child dirty too, so the change reaches the grandchildren when
        // the child renders its own children. The parent's flag may be cleared only after this
        // loop has used it.
        if (world_dirty_ || child->world_dirty_) {
            child->world_ = child->ignore_parent_ ? child->get_local_matrix()
                                                  : product(world_, child->get_local_matrix());
            child->world_dirty_ = true;
        }
        child->render_to_list(hardware, context);
    }
    world_dirty_ = false;
}

Node* Node::get_root()
{
    return parent_ != nullptr ? parent_->get_root() : nullptr;
}

void Node::accept(NodeVisitor& visitor)
{
    visitor.visit(*this);
}

void Node::add_child(Node* child, bool keep_local)
{
    if (child->parent_ == this)
        return;
    // Checked before anything is changed, so the tree is intact when this throws. The walk starts
    // at this node, which also rejects adding a node to itself.
    for (const Node* above = this; above != nullptr; above = above->parent_) {
        if (above == child)
            throw Gluck("norv::lib3d::node::Node::add_child", "A node cannot become a child of its own subtree");
    }
    const Matrix world = child->leave_parent(keep_local);
    child->append_to(this);
    if (!keep_local)
        child->set_world_matrix(world);
}

void Node::remove_child(Node* child, bool keep_local)
{
    if (child->parent_ == nullptr)
        return;
    const Matrix world = child->leave_parent(keep_local);
    if (!keep_local)
        child->set_local_matrix(world);
}

// The world matrix has to be read before detach(), since it depends on the old ancestors. With
// keep_local the result is just a default matrix that the callers ignore, and the node is marked
// dirty because its place in the world changes.
Matrix Node::leave_parent(bool keep_local)
{
    Matrix world;
    if (keep_local)
        mark_dirty();
    else
        world = get_world_matrix();
    detach();
    return world;
}

Node* Node::duplicate()
{
    Node* copy = clone();
    // Same local transform under the same parent: the same place in the world.
    if (parent_ != nullptr)
        parent_->add_child(copy, true);
    return copy;
}

void Node::delete_children()
{
    // Each child's destructor detaches it and so erases it from children_, which is what ends the
    // loop.
    while (!children_.empty())
        delete children_.back();
}

// Unlike find_child(), this also matches the node's own name. The recursive search is depth first
// in child order, so the first of several equal names wins.
Node* Node::find_node(const Atom& name, bool recursive)
{
    if (get_name() == name)
        return this;
    for (Node* child : children_) {
        if (child->get_name() == name)
            return child;
        if (recursive) {
            if (Node* found = child->find_node(name, true))
                return found;
        }
    }
    return nullptr;
}

// The node's own flag is not enough: a change higher up reaches the flags below only at the next
// render.
bool Node::world_is_current() const
{
    for (const Node* n = this; n != nullptr; n = n->transform_parent()) {
        if (n->world_dirty_)
            return false;
    }
    return true;
}

Matrix Node::get_world_matrix(bool recompute)
{
    if (!recompute && world_is_current())
        return world_;
    // The result is not stored and no flag is cleared, since the next render still has to pass the
    // change on to the children.
    Matrix world = get_local_matrix();
    for (Node* n = transform_parent(); n != nullptr; n = n->transform_parent())
        world = product(n->get_local_matrix(), world);
    return world;
}

void Node::set_world_matrix(const Matrix& world)
{
    // World is parent times local, so local is the inverse of the parent times world. Under a
    // parent at x 10 with scale 2, world x 14 becomes local x (14 - 10) / 2 = 2.
    Node* above = transform_parent();
    set_local_matrix(above != nullptr ? product(inverse(above->get_world_matrix()), world) : world);
}

Vector Node::get_world_position()
{
    Node* above = transform_parent();
    return above != nullptr ? above->get_world_matrix() * position_ : position_;
}

void Node::set_world_position(const Vector& position)
{
    Node* above = transform_parent();
    set_position(above != nullptr ? inverse(above->get_world_matrix()) * position : position);
}

// Multiplies the rotations alone and leaves scale and position out, so that Euler angles can be
// taken from the result.
Matrix Node::world_rotation_matrix() const
{
    Matrix rotation = Matrix::rotation(rotation_);
    for (const Node* n = transform_parent(); n != nullptr; n = n->transform_parent())
        rotation = product(Matrix::rotation(n->rotation_), rotation);
    return rotation;
}

Vector Node::get_world_rotation()
{
    return transform_parent() != nullptr ? euler_angles(world_rotation_matrix()) : rotation_;
}

void Node::set_world_rotation(const Vector& rotation)
{
    Node* above = transform_parent();
    set_rotation(above != nullptr
                     ? euler_angles(product(inverse(above->world_rotation_matrix()), Matrix::rotation(rotation)))
                     : rotation);
}

float Node::get_world_z()
{
    return get_world_position().z;
}

void Node::set_world_z(float z)
{
    Vector position = get_world_position();
    position.z = z;
    set_world_position(position);
}

void Node::look_at(const Vector& target, const Vector& up)
{
    Node* above = transform_parent();
    const Matrix to_parent = above != nullptr ? inverse(above->get_world_matrix()) : Matrix();
    // The direction is worked out in the parent's space, because position_ and rotation_ are
    // relative to it.
    const Vector d = normalised(to_parent * target - position_);
    // The up vector goes through the transposed inverse, bottom row added.
    const Vector u = normalised(up * to_parent);
    // With d = (0, 0, 1) and u = (0, 1, 0), r is (-1, 0, 0) and v is (0, 1, 0). These become the
    // first two columns of m, and d the third.
    const Vector r = normalised(cross(d, u));
    const Vector v = cross(r, d);
    Matrix m;
    const Vector columns[3] = {r, v, d};
    for (int column = 0; column < 3; ++column) {
        m(0, column) = columns[column].x;
        m(1, column) = columns[column].y;
        m(2, column) = columns[column].z;
    }
    rotation_ = euler_angles(m);
    rotation_.x = look_at_turn - rotation_.x;
    // rotation_ was written directly, so the cached matrices have to be marked stale here.
    mark_dirty();
}

void Node::set_visible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    // While hidden, the subtree was skipped by rendering, so on showing it again its matrices must
    // be rebuilt.
    world_dirty_ = true;
}

bool Node::change_attribute(const Atom& name, double value)
{
    if (name == names::visibility()) {
        set_visible(value > 0.5);
        return true;
    }
    if (name == names::opacity()) {
        // A node is either shown or hidden, so opacity acts as a switch: 0.6 shows it, 0.5 hides
        // it.
        set_visible(value > 0.5);
        return false;
    }
    return Transformable::change_attribute(name, value);
}

bool Node::get_attribute(const Atom& name, double& value)
{
    if (name == names::visibility()) {
        value = visible_ ? 1.0 : 0.0;
        return true;
    }
    return Transformable::get_attribute(name, value);
}

animate::Node* Node::find_child(const Atom& name, bool recursive)
{
    // The special name matches the node being asked, before any child is looked at.
    if (name == names::any_node())
        return this;
    for (Node* child : children_) {
        if (child->get_name() == name)
            return child;
        if (recursive) {
            if (animate::Node* found = child->find_child(name, true))
                return found;
        }
    }
    return nullptr;
}

bool Node::shown_in_tree() const
{
    // Follows parent_ and not transform_parent(), as rendering does: a hidden parent hides its
    // children whatever transform they use.
    for (const Node* n = this; n != nullptr; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

void Node::life(double dt)
{
    // Time spent hidden is not added up, so the animation goes on from where it stopped.
    if (animation_ == nullptr || !shown_in_tree())
        return;
    if (animation_looped_)
        animation_->advance_looped(dt);
    else
        animation_->advance(dt);
}

void Node::detach()
{
    if (parent_ == nullptr)
        return;
    parent_->children_.erase(list_position_);
    parent_ = nullptr;
    // Once moved elsewhere the node no longer comes with the old parent's resource, so SaveNodes()
    // must write it out.
    from_children_resource_ = false;
}

// The node must already be detached, or the old parent's list would keep pointing to it.
void Node::append_to(Node* parent)
{
    parent_ = parent;
    list_position_ = parent->children_.insert(parent->children_.end(), this);
}

} // namespace norv::lib3d::node
