#pragma once
// A joint of a skinned model: a named transform in the model's own tree of
// joints (not a scene node), with a fixed Orientation turned before its
// Rotation and the bone number its vertices use. Animations pose it by
// "Position", "Rotation" and "Scale" as they move nodes.

#include <vector>

#include "norv/lib3d/node/transformable.h"

namespace norv::lib3d::node {

class ModelSkeleton;

class Joint : public Transformable {
public:
    // Not in the owner's joints; the owner or the parsing joint adds it.
    Joint(ModelSkeleton& owner, Joint* parent_joint);

    // "Joint", a type no factory makes.
    static const Atom& type();
    const Atom& get_type() const override;

    Joint* get_parent_joint() const { return parent_joint_; }
    int get_index() const { return index_; }
    const math::Vector3<float>& get_orientation() const { return orientation_; }

    // Translation x (without the parent's scale) x rotation(Orientation) x
    // rotation(Rotation) x scale, for column vectors.
    math::Matrix4<float> joint_matrix() const;

    // The joints whose parent is this one, by name; recursive searches
    // below each before the next. Not this joint's own name.
    animate::Node* find_child(const Atom& name, bool recursive) override;

    // "Index" (0 to 65,535, or negative for a joint no vertex follows) and
    // "Orientation", then Transformable's.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // "Joint" makes a child joint, within the scene load's node budget;
    // nothing else is taken.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

    // Called by the owner as it makes a joint under this one.
    void adopt(Joint* child) { children_.push_back(child); }

    // Relative to the skeleton's parent, set by the owner.
    math::Matrix4<float> pose;
    math::Matrix4<float> bind;
    math::Matrix4<float> bone;

private:
    ModelSkeleton& owner_;
    Joint* parent_joint_;
    // In creation order; owned by the owner.
    std::vector<Joint*> children_;
    math::Vector3<float> orientation_;
    int index_ = 0;
};

} // namespace norv::lib3d::node
