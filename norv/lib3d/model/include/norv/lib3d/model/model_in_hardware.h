#pragma once
// The drawable form of a model file: per graphics device a vertex buffer
// and, when the model has triangle indices, an index buffer, filled from
// the shared model data. Shared through its own cache by resource name;
// load, run by the realisation pump, uploads, and render turns it into one
// render item per material slice. Main thread only.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/model/model.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {
class ShaderList;
}

namespace norv::lib3d::model {

struct ModelInHardwareObject {
    std::unique_ptr<hard::VertexBuffer> vertex_buffer;
    // Null until a model with indices is uploaded.
    std::unique_ptr<hard::IndexBuffer> index_buffer;
};

// A material slice of a mesh drawn without indices: its triangles are the
// vertices from start on.
void set_unindexed_range(RenderItem& item, int start, int triangles);

class ModelInHardware : public HardwareDependentObject<hard::Manager, ModelInHardwareObject> {
public:
    // Holds the model data of the same name.
    explicit ModelInHardware(const FilesystemString& name);
    ~ModelInHardware() override;

    // A new device's buffers wait for the next load.
    void add_hardware(hard::Hardware* hardware) override;

    // Nothing until the model data is loaded. Then fills every buffer that
    // holds nothing on an operational device. norv::GluckBadResource naming
    // the model: "object->vb->update() failed" when the device refuses the
    // vertices, "object->ib->update() failed" when it refuses the indices or
    // an index is negative or not below the vertex count.
    void load(const FilesystemString& name);
    bool is_realised() const { return done_; }

    // One item per material that is not fully transparent, each over the
    // next TrianglesCount triangles and VertexCount vertices. A buffer that
    // lost its data draws nothing and waits for the next load.
    void render(const node::ShaderList& shaders, hard::Hardware* hardware, RenderContext& context,
                const RenderItem& template_item);
    // The whole mesh as one shadow item, filled by the first material when
    // there is one.
    void render_shadow(const node::ShaderList& shaders, hard::Hardware* hardware, RenderContext& context,
                       const RenderItem& template_item);

    int get_primitive_count() const { return primitive_count_; }
    int get_vertex_count() const { return vertex_count_; }
    const math::BoundingSphere& get_bounding_sphere() const { return bounding_sphere_; }
    Model* get_model() const { return model_.get(); }

private:
    // False, with done cleared, when the buffers hold nothing.
    bool ready(const ModelInHardwareObject& object);

    ModelDataHandle model_;
    bool done_ = true;
    int primitive_count_ = 0;
    int vertex_count_ = 0;
    FilesystemString name_;
    math::BoundingSphere bounding_sphere_;
};

using HardwareModelCache = material::RepCache<FilesystemString, ModelInHardware>;
using ModelHandle = CacheHandle<HardwareModelCache>;

} // namespace norv::lib3d::model

template <>
struct norv::HardwareDataKind<norv::lib3d::model::ModelInHardwareObject> {
    static constexpr const char* name = "struct norv::lib3d::model::ModelInHardwareObject";
};
