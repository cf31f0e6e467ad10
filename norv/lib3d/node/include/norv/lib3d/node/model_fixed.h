#pragma once
// "ModelFixed": a static mesh drawn through the shared buffers of its
// "Source" model file, one item per material slice, and optionally a
// "Shadow" model into the shadow items.

#include "norv/lib3d/model/model_in_hardware.h"
#include "norv/lib3d/node/model_node.h"

namespace norv::lib3d::node {

class ModelFixed : public Model {
public:
    ModelFixed(const Atom& name, Node* parent);
    ModelFixed(const ModelFixed& other);

    // "ModelFixed".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;

    // "ShadowSource" swaps the shadow model; an empty path removes it.
    bool change_attribute(const Atom& name, const FilesystemString& value) override;
    using Model::change_attribute;

    // "Source" and "Shadow" name model files; the first of each wins.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

    const model::ModelHandle& get_source() const { return source_; }
    const model::ModelHandle& get_shadow() const { return shadow_; }

private:
    model::ModelHandle source_;
    model::ModelHandle shadow_;
};

// The handle, when not yet held, takes the model file named by the value.
bool acquire_once(model::ModelHandle& handle, const String& value);
bool acquire_once(model::ModelDataHandle& handle, const String& value);

} // namespace norv::lib3d::node
