/*
 * Keeps a node's position, rotation and scale as plain fields and composes its local matrix from
 * them when asked. The setters, attribute changes and XML attributes write those fields, and the
 * dirty flags record that a matrix no longer matches them. get_local_matrix does the deferred
 * composition, while set_local_matrix goes the other way and splits a matrix into the three
 * fields. A change to any of them also outdates the world matrix, so the world flag is raised
 * together with the local one or on its own.
 */
#include "norv/lib3d/node/transformable.h"

#include <algorithm>
#include <cmath>

#include "norv/animate/read_finite.h"
#include "norv/lib3d/node/names.h"
#include "norv/xml/writer.h"

namespace norv::lib3d::node {

namespace {

math::Matrix4<float> zero_matrix()
{
    // Only the diagonal is cleared, so the result is all zero only while a new matrix has zeros
    // everywhere else.
    math::Matrix4<float> m;
    for (int i = 0; i < 4; ++i)
        m(i, i) = 0;
    return m;
}

// Of the upper-left 3x3 block.
float determinant(const math::Matrix4<float>& m)
{
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// Not below this, y is taken as a gimbal angle.
constexpr float half_turn_limit = 1.5707963f;
constexpr float gimbal_turn = 3.141592654f;

// Answers true either way: the value is stored only when it changed.
bool store(math::Vector3<float>& field, const math::Vector3<float>& value, bool& local_dirty, bool& world_dirty)
{
    // An equal value leaves both flags alone, so setting the same value again costs no rebuild.
    if (!(field == value)) {
        field = value;
        local_dirty = true;
        world_dirty = true;
    }
    return true;
}

} // namespace

// Expects columns of unit length; set_local_matrix divides the scale out before it calls this.
math::Vector3<float> euler_angles(const math::Matrix4<float>& m)
{
    // Rounding can push a sine slightly past 1, where asin would give NaN, hence the clamp.
    const float y = std::asin(std::clamp(m(2, 0), -1.0f, 1.0f));
    float x = std::atan2(m(2, 1), m(2, 2));
    float z = std::atan2(m(1, 0), m(0, 0));
    // Written as a negated range test, so y at either limit takes the branch, and so does a NaN.
    if (!(-half_turn_limit < y && y < half_turn_limit)) {
        x += gimbal_turn;
        z += gimbal_turn;
    }
    return {x, y, z};
}

Transformable::Transformable(const Atom& name) : animate::Node(name), local_(zero_matrix()), world_(zero_matrix()) {}

// Copies the fields the matrices are made from, not the matrices, which start at zero as in a new
// node.
Transformable::Transformable(const Transformable& other)
    : xml::Object(other),
      animate::Node(other),
      xml::ObjectANSI(other),
      BoundsProvider(other),
      local_(zero_matrix()),
      world_(zero_matrix()),
      position_(other.position_),
      rotation_(other.rotation_),
      scale_(other.scale_),
      ignore_parent_(other.ignore_parent_)
{
}

void Transformable::set_position(const math::Vector3<float>& position)
{
    if (position_ == position)
        return;
    position_ = position;
    // Position touches only the last column, so it is patched in without a rebuild. If the local
    // matrix is already dirty this does no harm, as the rebuild writes the same column from
    // position_.
    local_(0, 3) = position.x;
    local_(1, 3) = position.y;
    local_(2, 3) = position.z;
    world_dirty_ = true;
}

void Transformable::set_rotation(const math::Vector3<float>& rotation)
{
    store(rotation_, rotation, local_dirty_, world_dirty_);
}

void Transformable::set_scale(const math::Vector3<float>& scale)
{
    store(scale_, scale, local_dirty_, world_dirty_);
}

void Transformable::set_ignore_parent(bool ignore)
{
    if (ignore_parent_ == ignore)
        return;
    ignore_parent_ = ignore;
    world_dirty_ = true;
}

const math::Matrix4<float>& Transformable::get_local_matrix()
{
    if (local_dirty_) {
        local_ = math::Matrix4<float>::rotation(rotation_);
        const float scale[3] = {scale_.x, scale_.y, scale_.z};
        // Scaling whole columns gives rotation times scale, so the scale acts along the node's own
        // axes before the turn. A scale of (2, 1, 1) doubles column 0 only.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                local_(row, column) *= scale[column];
        }
        // The assignment from the rotation replaced the whole matrix, so the translation has to be
        // written again.
        local_(0, 3) = position_.x;
        local_(1, 3) = position_.y;
        local_(2, 3) = position_.z;
        local_dirty_ = false;
    }
    return local_;
}

// Takes the scale from the column lengths and the angles from the normalised columns. Only
// position, angles and scale are kept, so shear in m is lost and its bottom row is not read.
void Transformable::set_local_matrix(const math::Matrix4<float>& m)
{
    math::Matrix4<float> rotation = m;
    float scale[3];
    for (int column = 0; column < 3; ++column) {
        const float x = m(0, column);
        const float y = m(1, column);
        const float z = m(2, column);
        scale[column] = std::sqrt(x * x + y * y + z * z);
        // A column of zero length cannot be normalised; it stays zero and its scale is 0.
        if (scale[column] == 0)
            continue;
        for (int row = 0; row < 3; ++row)
            rotation(row, column) /= scale[column];
    }
    // No rotation mirrors, so a mirrored basis keeps its mirror in the x
    // scale, as sprites mirror; the angles come from what is left.
    if (determinant(rotation) < 0) {
        // For a diagonal of (1, -1, 1) the lengths are all 1 and the determinant is -1. The scale
        // becomes (-1, 1, 1) and the remaining diagonal (-1, -1, 1) is a half turn about z;
        // multiplied together they give the input again.
        scale[0] = -scale[0];
        for (int row = 0; row < 3; ++row)
            rotation(row, 0) = -rotation(row, 0);
    }
    scale_ = {scale[0], scale[1], scale[2]};
    position_ = {m(0, 3), m(1, 3), m(2, 3)};
    rotation_ = euler_angles(rotation);
    mark_dirty();
}

bool Transformable::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    // Unlike set_position, this marks the local matrix dirty for a position too, so the next
    // get_local_matrix rebuilds it in full.
    if (name == names::position())
        return store(position_, value, local_dirty_, world_dirty_);
    if (name == names::rotation())
        return store(rotation_, value, local_dirty_, world_dirty_);
    if (name == names::scale())
        return store(scale_, value, local_dirty_, world_dirty_);
    return animate::Node::change_attribute(name, value);
}

bool Transformable::get_attribute(const Atom& name, math::Vector3<float>& value)
{
    if (name == names::position())
        value = position_;
    else if (name == names::rotation())
        value = rotation_;
    else if (name == names::scale())
        value = scale_;
    else
        return animate::Node::get_attribute(name, value);
    return true;
}

bool Transformable::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Name") {
        set_name(Atom(value));
        return true;
    }
    math::Vector3<float>* field = nullptr;
    if (name == "Position")
        field = &position_;
    else if (name == "Rotation")
        field = &rotation_;
    else if (name == "Scale")
        field = &scale_;
    else
        return xml::ObjectANSI::OnAttribute(parser, name, value);
    // Called before the read and whatever the read answers, since the field may be written by it.
    mark_dirty();
    return animate::read_finite(value, field);
}

void Transformable::SaveAttributes(xml::Writer& writer)
{
    writer.write_attribute("Name", get_name().get_name());
    // Values equal to these defaults are left out, so reading the file back relies on a new node
    // starting with them.
    if (!(position_ == math::Vector3<float>{}))
        writer.write_attribute("Position", position_);
    if (!(rotation_ == math::Vector3<float>{}))
        writer.write_attribute("Rotation", rotation_);
    if (!(scale_ == math::Vector3<float>{1, 1, 1}))
        writer.write_attribute("Scale", scale_);
}

} // namespace norv::lib3d::node
