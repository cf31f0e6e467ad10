#pragma once
// The transform of a scene element: Position, Rotation (Euler angles in
// radians) and Scale, with a lazily rebuilt local matrix and the world matrix
// that the render walk writes. Matrices use column vectors: a point p maps to
// M p, the translation sits in column 3.
//
// Scene nodes and skeleton joints share it; the tree around it belongs to
// them, so the world matrix is theirs to compute.

#include "norv/animate/object.h"
#include "norv/core/atom.h"
#include "norv/lib3d/node/bounds_provider.h"
#include "norv/math/matrix4.h"
#include "norv/math/vector3.h"
#include "norv/xml/object.h"

namespace norv::lib3d::node {

// The Euler angles (x, y, z) with rotation(angles) equal to the upper-left
// 3x3 block of m, a pure rotation. At y = +-pi/2 and beyond, x and z come out
// turned by pi. The sine of y is clamped into [-1, 1] first, so a product of
// rotations that rounds slightly past 1 still gives angles.
math::Vector3<float> euler_angles(const math::Matrix4<float>& m);

class Transformable : public animate::Node, public xml::ObjectANSI, public BoundsProvider {
public:
    explicit Transformable(const Atom& name);
    // Copies name and transform; the copy rebuilds its matrices.
    Transformable(const Transformable& other);
    Transformable& operator=(const Transformable&) = delete;

    // The registered type name of the element's class.
    virtual const Atom& get_type() const = 0;

    const math::Vector3<float>& get_position() const { return position_; }
    const math::Vector3<float>& get_rotation() const { return rotation_; }
    const math::Vector3<float>& get_scale() const { return scale_; }

    // Each setter ignores a value within the vector tolerance of the current
    // one. A new position is patched into the cached local matrix; a new
    // rotation or scale makes it rebuild.
    void set_position(const math::Vector3<float>& position);
    void set_rotation(const math::Vector3<float>& rotation);
    void set_scale(const math::Vector3<float>& scale);

    bool get_ignore_parent() const { return ignore_parent_; }
    // With the flag the world matrix is the local matrix alone.
    void set_ignore_parent(bool ignore);

    // rotation(Rotation) x diag(Scale), translated by Position.
    const math::Matrix4<float>& get_local_matrix();
    // Splits m into Position, Rotation and Scale. A column of length zero
    // leaves that scale at 0 instead of dividing by it. A mirroring m gets a
    // negative x scale, so the transform it makes is m again.
    void set_local_matrix(const math::Matrix4<float>& m);

    bool is_world_dirty() const { return world_dirty_; }

    // "Position", "Rotation" and "Scale" for animations.
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool get_attribute(const Atom& name, math::Vector3<float>& value) override;
    using animate::Node::change_attribute;
    using animate::Node::get_attribute;

    // "Name", "Position", "Rotation", "Scale".
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // "Name" always; the transform parts that differ from their defaults.
    void SaveAttributes(xml::Writer& writer) override;

protected:
    void mark_dirty()
    {
        local_dirty_ = true;
        world_dirty_ = true;
    }

    bool local_dirty_ = true;
    // This element's world matrix (and those below it) must be refreshed.
    bool world_dirty_ = true;
    // Valid while local_dirty_ is clear.
    math::Matrix4<float> local_;
    // Written by the render walk of the parent.
    math::Matrix4<float> world_;
    math::Vector3<float> position_;
    math::Vector3<float> rotation_;
    math::Vector3<float> scale_{1, 1, 1};
    bool ignore_parent_ = false;
};

} // namespace norv::lib3d::node
