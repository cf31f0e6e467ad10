/*
 * Holds one bone of a skeleton: its transform relative to the parent joint, its child joints and
 * the reading of both from XML. joint_matrix turns the stored values into a matrix, which the
 * skeleton chains from parent to child. New joints are made and kept by the owning skeleton, while
 * children_ holds plain pointers for the search by name.
 */
#include "norv/lib3d/node/joint.h"

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/lib3d/node/model_skeleton.h"
#include "norv/xml/stream_resource.h"
#include "scene_file.h"

namespace norv::lib3d::node {
namespace {

// The skeleton's bone table has a matrix for each number up to the largest Index, so this limit
// holds it to 65536 entries.
constexpr int max_joint_index = 65535;

} // namespace

Joint::Joint(ModelSkeleton& owner, Joint* parent_joint)
    : Transformable(Atom()), owner_(owner), parent_joint_(parent_joint)
{
    pose = bind = bone = RenderItem::zero_matrix();
}

const Atom& Joint::type()
{
    static const Atom name("Joint");
    return name;
}

const Atom& Joint::get_type() const
{
    return type();
}

math::Matrix4<float> Joint::joint_matrix() const
{
    math::Matrix4<float> m;
    m(0, 3) = position_.x;
    m(1, 3) = position_.y;
    m(2, 3) = position_.z;
    if (parent_joint_ != nullptr) {
        // Undoes the parent's scale, so that it moves this joint but does not resize it. With a
        // parent scale of 2 and a position of 3, the joint sits 6 away from the parent and keeps a
        // size of 1.
        math::Matrix4<float> unscale;
        const math::Vector3<float>& s = parent_joint_->get_scale();
        unscale(0, 0) = s.x;
        unscale(1, 1) = s.y;
        unscale(2, 2) = s.z;
        m *= math::inverse(unscale);
    }
    m *= math::Matrix4<float>::rotation(orientation_);
    m *= math::Matrix4<float>::rotation(rotation_);
    math::Matrix4<float> scale;
    scale(0, 0) = scale_.x;
    scale(1, 1) = scale_.y;
    scale(2, 2) = scale_.z;
    m *= scale;
    return m;
}

// Searches depth first: a child's whole subtree comes before its next sibling. The joint itself is
// not tested.
animate::Node* Joint::find_child(const Atom& name, bool recursive)
{
    for (Joint* joint : children_) {
        if (joint->get_name() == name)
            return joint;
        if (recursive) {
            if (animate::Node* found = joint->find_child(name, true))
                return found;
        }
    }
    return nullptr;
}

bool Joint::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    // Each Index up to the largest has a bone.
    if (name == "Index")
        return converter::convert(value, &index_) && index_ <= max_joint_index;
    if (name == "Orientation")
        return animate::read_finite(value, &orientation_);
    return Transformable::OnAttribute(parser, name, value);
}

bool Joint::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name != "Joint")
        return false;
    const SceneLevel level("norv::lib3d::node::Joint::OnNode", SceneLevel::Kind::node);
    // The new joint is stored after this one, which keeps parents ahead of their children in the
    // skeleton's list.
    return parser.ParseObject(owner_.add_joint(this));
}

} // namespace norv::lib3d::node
