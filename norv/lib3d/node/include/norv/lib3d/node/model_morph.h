#pragma once
// "ModelMorph": a blend of two model files with the same vertices, by the
// animatable "MorphWeight" (0 the "Source", 1 the "Source2"), computed on
// the processor and uploaded into buffers of the node's own. It blends
// again only when the weight changed or the device lost the buffer, and
// only the streams in which the two models differ. Drawn without indices,
// one slice per material.

#include "norv/lib3d/model/model_buffers.h"
#include "norv/lib3d/node/model_node.h"

namespace norv::lib3d::node {

class ModelMorph : public Model {
public:
    ModelMorph(const Atom& name, Node* parent);
    // New buffers of its own; the models and the blend are shared values.
    ModelMorph(const ModelMorph& other);

    // "ModelMorph".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    // Nothing, not even the children, until both models are loaded.
    // norv::Gluck "Morph: models not match" while the models' positions
    // differ in number, or the second has fewer normals or texture
    // coordinates than the first.
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;

    // "MorphWeight", then Node's.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;
    using Model::change_attribute;
    using Model::get_attribute;

    // "Source" and "Source2" (the first of each wins), "MorphWeight";
    // "Shadow" and "Shadow2" are accepted and ignored.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

    double get_morph_weight() const { return morph_weight_; }
    model::Model* get_source() const { return source_.get(); }
    model::Model* get_source2() const { return source2_.get(); }
    // Empty for a stream the two models share.
    const SimpleArray<float>& get_blend_positions() const { return blend_positions_; }
    const SimpleArray<float>& get_blend_normals() const { return blend_normals_; }
    const SimpleArray<float>& get_blend_uv() const { return blend_uv_; }
    const model::ModelBuffers& get_buffers() const { return buffers_; }

private:
    // Sizes the blend of each stream in which the models differ.
    void compare(const model::Model& first, const model::Model& second);
    void upload(const model::Model& first, const model::Model& second, hard::VertexBuffer& buffer);

    double morph_weight_ = 0;
    model::ModelBuffers buffers_{true};
    model::ModelDataHandle source_;
    model::ModelDataHandle source2_;
    SimpleArray<float> blend_positions_;
    SimpleArray<float> blend_normals_;
    SimpleArray<float> blend_uv_;
    bool compared_ = false;
    double last_weight_ = -1.0;
};

} // namespace norv::lib3d::node
