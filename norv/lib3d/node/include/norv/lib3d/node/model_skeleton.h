#pragma once
// "ModelSkeleton": a skinned mesh. It owns a tree of joints read from
// nested "Joint" elements; the pose they have when the element ends is the
// bind pose. Every draw poses the joints, makes each bone the pose relative
// to the bind pose, moves the "Source" vertices by up to four weighted bones
// each on the processor and uploads them into buffers of its own; a
// "Shadow" model is skinned apart into the shadow items. The node's own
// transform reaches the mesh through the root joint, and the items use the
// parent's world matrix. Weights and joint numbers are the model streams
// "Weights0".."Weights2" and "Indices0".."Indices3", set in code (model
// files do not carry them); unless all seven hold one value per vertex,
// every vertex follows the root joint alone.

#include <memory>
#include <vector>

#include "norv/lib3d/model/model_buffers.h"
#include "norv/lib3d/node/joint.h"
#include "norv/lib3d/node/model_node.h"

namespace norv::lib3d::node {

class ModelSkeleton : public Model {
public:
    ModelSkeleton(const Atom& name, Node* parent);
    ModelSkeleton(const ModelSkeleton&) = delete;
    ~ModelSkeleton() override;

    // "ModelSkeleton". Its clone is the model base's: a "Node".
    static const Atom& type();
    const Atom& get_type() const override;
    // Draws the skinned meshes, not the children.
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    // Joints below the root first, then the material list and the children.
    animate::Node* find_child(const Atom& name, bool recursive) override;

    // "Source" and "Shadow" (the first of each wins), then Node's, then the
    // root joint's ("Index", "Orientation").
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // The model's elements, then "Joint" under the root joint.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    // Takes the bind pose, then checks as Model does.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;

    // Element 0 is the root joint; a joint comes after its parent.
    const std::vector<std::unique_ptr<Joint>>& get_joints() const { return joints_; }
    Joint& add_joint(Joint* parent_joint);
    int get_max_index() const { return max_index_; }
    // The bone of each joint Index, as the last draw posed them.
    const std::vector<math::Matrix4<float>>& get_bones() const { return bones_; }
    model::Model* get_source() const { return source_.get(); }
    model::Model* get_shadow() const { return shadow_.get(); }
    const model::ModelBuffers& get_source_buffers() const { return source_buffers_; }
    const model::ModelBuffers& get_shadow_buffers() const { return shadow_buffers_; }

    // The root joint takes the node's transform and the joints their bind
    // pose.
    void take_bind_pose();
    // Fills the bone of every joint Index.
    void pose();
    // The positions of the model moved by the bones.
    SimpleArray<float> skin(const model::Model& model) const;

private:
    void mirror_transform();
    void render_source(hard::Hardware* hardware, RenderContext& context, const RenderItem& template_item);
    void render_shadow(hard::Hardware* hardware, RenderContext& context, const RenderItem& template_item);

    std::vector<std::unique_ptr<Joint>> joints_;
    model::ModelBuffers source_buffers_{false};
    model::ModelBuffers shadow_buffers_{false};
    model::ModelDataHandle source_;
    model::ModelDataHandle shadow_;
    int max_index_ = 0;
    std::vector<math::Matrix4<float>> bones_;
};

} // namespace norv::lib3d::node
