/*
 * Deforms a model on the CPU with a tree of joints. The joints lie in one list with the root first
 * and parents ahead of children, so a single pass can chain their matrices. take_bind_pose records
 * the rest position when the node is made and again when its element ends. Each render calls pose
 * to build the bone matrices, and then skin applies them to the source and shadow models before
 * their buffers are refilled. The root joint mirrors the node's own transform, so moving the node
 * moves the whole skeleton.
 */
#include "norv/lib3d/node/model_skeleton.h"

#include <algorithm>

#include "norv/core/clock.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/node/model_fixed.h"

namespace norv::lib3d::node {
namespace {

using model::Streams;

const char render_where[] = "norv::lib3d::node::ModelSkeleton::render_to_list";

math::Matrix4<float> times(math::Matrix4<float> a, const math::Matrix4<float>& b)
{
    a *= b;
    return a;
}

// One weighted bone of each vertex: the streams when every one of them holds
// a value per vertex, otherwise the root bone with all the weight.
class Influences {
public:
    Influences(const model::Model& model, std::size_t vertices, int root)
        : root_(root)
    {
        bool complete = true;
        for (int k = 0; k < 3; ++k) {
            weights_[k] = &model.get_float_stream(Streams::weights(k));
            // One stream of the wrong length is enough to give up all of them, so real weights are
            // not mixed with the fallback.
            complete = complete && weights_[k]->count() == vertices;
        }
        for (int k = 0; k < 4; ++k) {
            joints_[k] = &model.get_int_stream(Streams::joints(k));
            complete = complete && joints_[k]->count() == vertices;
        }
        complete_ = complete && vertices > 0;
    }

    // The bone number and weight of influence k of vertex i.
    int joint(std::size_t i, int k) const { return complete_ ? (*joints_[k])[i] : root_; }
    float weight(std::size_t i, int k) const
    {
        if (!complete_)
            return k == 0 ? 1.0f : 0.0f;
        if (k < 3)
            return (*weights_[k])[i];
        // Only three weights are stored, and the fourth is what is left to reach 1: weights of
        // 0.5, 0.3 and 0.1 leave 0.1.
        return 1 - (*weights_[0])[i] - (*weights_[1])[i] - (*weights_[2])[i];
    }

private:
    int root_;
    bool complete_ = false;
    // These point into the model's own streams, so an Influences object must not outlive the
    // model.
    const SimpleArray<float>* weights_[3] = {};
    const SimpleArray<int>* joints_[4] = {};
};

void log_step(const char* step, std::int64_t& since)
{
    const std::int64_t now = get_ticks();
    logs::log() << step << static_cast<double>(now - since) * get_seconds_per_tick() * 1000 << " msec\n";
    // Restarting the clock makes each logged time cover one step and not the total so far.
    since = now;
}

} // namespace

ModelSkeleton::ModelSkeleton(const Atom& name, Node* parent) : Model(name, parent)
{
    set_type_name(type());
    // The root joint must exist before anything else happens, since the other methods use
    // joints_[0] without a check.
    add_joint(nullptr);
    // A skeleton made in code has a bind pose too: its transform as made.
    take_bind_pose();
}

ModelSkeleton::~ModelSkeleton() = default;

const Atom& ModelSkeleton::type()
{
    static const Atom name("ModelSkeleton");
    return name;
}

const Atom& ModelSkeleton::get_type() const
{
    return type();
}

Joint& ModelSkeleton::add_joint(Joint* parent_joint)
{
    // Joints are held by pointer so that their addresses stay valid when the list grows. Parent
    // links rely on this, and so does the parser, which is still filling one joint while its
    // children are being added.
    joints_.push_back(std::make_unique<Joint>(*this, parent_joint));
    if (parent_joint != nullptr)
        parent_joint->adopt(joints_.back().get());
    return *joints_.back();
}

void ModelSkeleton::mirror_transform()
{
    Joint& root = *joints_[0];
    root.set_position(get_position());
    root.set_rotation(get_rotation());
    root.set_scale(get_scale());
}

// Must run again after joints or their transforms have been loaded, because pose measures movement
// against the matrices stored here.
void ModelSkeleton::take_bind_pose()
{
    mirror_transform();
    // Starting at 0 gives the bone table at least one entry, even if each Index is negative.
    max_index_ = 0;
    for (const auto& joint : joints_) {
        const Joint* parent = joint->get_parent_joint();
        joint->bind = parent != nullptr ? times(parent->bind, joint->joint_matrix()) : joint->joint_matrix();
        max_index_ = std::max(max_index_, joint->get_index());
    }
}

void ModelSkeleton::pose()
{
    // Numbers that no joint uses keep a zero matrix, so a vertex weighted to one of them gets
    // nothing from it.
    bones_.assign(static_cast<std::size_t>(max_index_) + 1, RenderItem::zero_matrix());
    mirror_transform();
    for (const auto& joint : joints_) {
        const Joint* parent = joint->get_parent_joint();
        joint->pose = parent != nullptr ? times(parent->pose, joint->joint_matrix()) : joint->joint_matrix();
        // The inverse takes a vertex from its rest position into the joint's space, and the pose
        // brings it back out. A joint bound at x = 5 and now at x = 7 moves a vertex from 6 to 8,
        // and an unmoved joint leaves it in place.
        joint->bone = times(joint->pose, math::inverse(joint->bind));
        // A negative Index has no bone.
        if (joint->get_index() >= 0)
            bones_[static_cast<std::size_t>(joint->get_index())] = joint->bone;
    }
}

// Relies on bones_ as pose left it, so pose has to run first in the frame. The model's positions
// are only read, and the result is a new array of the same length.
SimpleArray<float> ModelSkeleton::skin(const model::Model& model) const
{
    const SimpleArray<float>& positions = model.get_float_stream(Streams::positions());
    const std::size_t vertices = positions.count() / 3;
    const Influences influences(model, vertices, joints_[0]->get_index());
    SimpleArray<float> skinned(positions.count());
    for (std::size_t i = 0; i < vertices; ++i) {
        const math::Vector3<float> p{positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]};
        math::Vector3<float> s;
        for (int k = 0; k < 4; ++k) {
            const int joint = influences.joint(i, k);
            // A bone number the skeleton does not have moves nothing.
            if (joint < 0 || static_cast<std::size_t>(joint) >= bones_.size())
                continue;
            // Each influence moves the rest position on its own, and the weighted results are
            // added. If two bones of weight 0.5 take a vertex to x = 2 and x = 4, it ends at 3.
            s = s + bones_[static_cast<std::size_t>(joint)] * p * influences.weight(i, k);
        }
        skinned[3 * i] = s.x;
        skinned[3 * i + 1] = s.y;
        skinned[3 * i + 2] = s.z;
    }
    return skinned;
}

void ModelSkeleton::render_source(hard::Hardware* hardware, RenderContext& context, const RenderItem& template_item)
{
    const model::Model& model = *source_.get();
    hard::VertexBuffer& buffer = *source_buffers_.find_data(hardware)->vertex_buffer;
    static const SimpleArray<float> no_floats;
    static const SimpleArray<int> no_ints;
    // Only the positions are skinned; the other streams are sent as the model holds them. The
    // upload is repeated for each render, since the pose may have changed.
    if (!buffer.update(skin(model), model.get_float_stream(Streams::face_normals()),
                       model.get_float_stream(Streams::u_tangents()), model.get_float_stream(Streams::v_tangents()),
                       model.get_float_stream(Streams::uv0()), model.get_float_stream(Streams::uv1()), no_floats,
                       no_floats, no_floats, no_ints, no_ints, no_ints, no_ints))
        throw Gluck(render_where, "object->vb->update() failed");
    int start = 0;
    for (const auto& material : shaders_.get_materials()) {
        logs::log() << "Primitive Count for Normal: " << material->TrianglesCount << "\n";
        RenderItem item = template_item;
        item.vertex_buffer = &buffer;
        model::set_unindexed_range(item, start, material->TrianglesCount);
        material->fill_render_item(hardware, item);
        context.add_item(item);
        // Counted in vertices: the next material begins after three for each triangle of this one.
        start += 3 * material->TrianglesCount;
    }
}

void ModelSkeleton::render_shadow(hard::Hardware* hardware, RenderContext& context, const RenderItem& template_item)
{
    std::int64_t since = get_ticks();
    const model::Model& model = *shadow_.get();
    hard::VertexBuffer& buffer = *shadow_buffers_.find_data(hardware)->vertex_buffer;
    const SimpleArray<float>& positions = model.get_float_stream(Streams::positions());
    log_step("Skeleton: find_values", since);
    const Influences influences(model, positions.count() / 3, joints_[0]->get_index());
    log_step("Skeleton: calc 4th weight", since);
    const SimpleArray<float> skinned = skin(model);
    log_step("Skeleton: calc positions", since);
    static const SimpleArray<float> no_floats;
    static const SimpleArray<int> no_ints;
    if (!buffer.update(skinned, model.get_float_stream(Streams::normals()), no_floats, no_floats, no_floats,
                       no_floats, no_floats, no_floats, no_floats, no_ints, no_ints, no_ints, no_ints))
        throw Gluck(render_where, "object->vb->update() failed");
    log_step("Skeleton: object->vb->update", since);
    RenderItem item = template_item;
    item.vertex_buffer = &buffer;
    // Nine floats make a triangle and three make a vertex, so 900 floats give 100 triangles and
    // 300 vertices. The shadow is one item for the whole mesh and does not go by materials.
    item.primitive_count = static_cast<std::int32_t>(positions.count() / 9);
    item.vertex_count = static_cast<std::int32_t>(positions.count() / 3);
    context.add_shadow_item(item);
}

void ModelSkeleton::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    RenderItem template_item;
    // Without a parent the skeleton stands in the world as it is.
    template_item.world = get_parent() != nullptr ? get_parent()->get_world_matrix() : math::Matrix4<float>();
    // Both calls below read the bone table, so it is built once before them.
    pose();
    if (source_.is_held() && source_.get()->is_loaded())
        render_source(hardware, context, template_item);
    if (shadow_.is_held() && shadow_.get()->is_loaded())
        render_shadow(hardware, context, template_item);
}

animate::Node* ModelSkeleton::find_child(const Atom& name, bool recursive)
{
    // Joints are searched before the materials and child nodes, so a joint wins if names clash.
    // The search starts below the root, which is not found by this call.
    if (animate::Node* joint = joints_[0]->find_child(name, recursive))
        return joint;
    return Model::find_child(name, recursive);
}

bool ModelSkeleton::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Source")
        return acquire_once(source_, value);
    if (name == "Shadow")
        return acquire_once(shadow_, value);
    // What the base class refuses is offered to the root joint. This is how an Index or
    // Orientation written on the skeleton's element can reach the root.
    return Model::OnAttribute(parser, name, value) || joints_[0]->OnAttribute(parser, name, value);
}

bool ModelSkeleton::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    // A Joint element directly under the skeleton becomes a child of the root joint in the same
    // way.
    return Model::OnNode(parser, name) || joints_[0]->OnNode(parser, name);
}

bool ModelSkeleton::OnEndNode(xml::StreamResourceImpl& parser)
{
    // By now the attributes and nested joints have been read, so the bind pose covers the complete
    // tree and replaces the one from the constructor.
    take_bind_pose();
    return Model::OnEndNode(parser);
}

} // namespace norv::lib3d::node
