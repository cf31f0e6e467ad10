/*
 * Keeps one model's geometry in buffers for each device and turns it into render items. Adding a
 * device creates an empty vertex buffer and clears done_; load() then fills whatever buffers are
 * not operational from the model's streams and sets done_ again. Both render paths first ask
 * ready(), which clears done_ when a buffer has stopped being operational, so drawing is skipped
 * until a later load() refills it. Normal drawing emits an item per visible material, shadow
 * drawing a single item for the whole model.
 */
#include "norv/lib3d/model/model_in_hardware.h"

#include <algorithm>

#include "norv/core/gluck.h"
#include "norv/lib3d/node/shader_list.h"

namespace norv::lib3d::model {
namespace {

const char load_where[] = "norv::lib3d::model::ModelInHardware::load";

} // namespace

// Without indices, three consecutive vertices form a triangle, so start counts vertices and serves
// both fields: start 6 with 2 triangles covers vertices 6 to 11, a vertex_count of 6.
void set_unindexed_range(RenderItem& item, int start, int triangles)
{
    item.start_index = start;
    item.first_vertex = start;
    item.primitive_count = triangles;
    item.vertex_count = 3 * triangles;
}

ModelInHardware::ModelInHardware(const FilesystemString& name) : name_(name)
{
    model_.acquire(name);
    hard::Manager::add_dependent(this);
}

ModelInHardware::~ModelInHardware()
{
    hard::Manager::remove_dependent(this);
}

void ModelInHardware::add_hardware(hard::Hardware* hardware)
{
    auto object = std::make_unique<ModelInHardwareObject>();
    object->vertex_buffer = hardware->create_vertex_buffer(false);
    add_data(hardware, std::move(object));
    done_ = false;
}

void ModelInHardware::load(const FilesystemString& name)
{
    const Model* model = model_.get();
    // Leaves done_ as it was, so the model can be tried again once it has loaded.
    if (model == nullptr || !model->is_loaded())
        return;
    const auto& positions = model->get_float_stream(Streams::positions());
    const auto& indices = model->get_int_stream(Streams::indices());
    // Set before the loop because the index check below compares against it. Positions hold three
    // floats per vertex: 36 floats give 12 vertices, and without indices 36 / 9 = 4 triangles.
    vertex_count_ = static_cast<int>(positions.count() / 3);
    primitive_count_ = static_cast<int>(indices.count() != 0 ? indices.count() / 3 : positions.count() / 9);
    for (const Pair& pair : get_pairs()) {
        if (!pair.hardware->is_operational())
            continue;
        ModelInHardwareObject& object = *pair.data;
        // Buffers that are still operational are kept, so a repeated load uploads only what is new
        // or lost.
        if (!object.vertex_buffer->is_operational() &&
            !object.vertex_buffer->update(
                positions, model->get_float_stream(Streams::normals()), model->get_float_stream(Streams::u_tangents()),
                model->get_float_stream(Streams::v_tangents()), model->get_float_stream(Streams::uv0()),
                model->get_float_stream(Streams::uv1()), model->get_float_stream(Streams::weights(0)),
                model->get_float_stream(Streams::weights(1)), model->get_float_stream(Streams::weights(2)),
                model->get_int_stream(Streams::joints(0)), model->get_int_stream(Streams::joints(1)),
                model->get_int_stream(Streams::joints(2)), model->get_int_stream(Streams::joints(3))))
            throw GluckBadResource(load_where, "object->vb->update() failed", name);
        // Stays null for a model without indices; ready() and render() take null to mean unindexed
        // drawing.
        if (indices.count() != 0 && object.index_buffer == nullptr)
            object.index_buffer = pair.hardware->create_index_buffer();
        if (object.index_buffer != nullptr && !object.index_buffer->is_operational()) {
            // An index outside the vertices would draw whatever lies there.
            const bool inside = std::all_of(indices.data(), indices.data() + indices.count(),
                                            [this](int index) { return index >= 0 && index < vertex_count_; });
            // The range test comes first, so bad indices never reach the buffer. Either failure
            // throws before done_ is set.
            if (!inside || !object.index_buffer->update(indices.data(), static_cast<int>(indices.count())))
                throw GluckBadResource(load_where, "object->ib->update() failed", name);
        }
    }
    bounding_sphere_ = model->get_bounding_sphere();
    done_ = true;
}

bool ModelInHardware::ready(const ModelInHardwareObject& object)
{
    if (object.vertex_buffer->is_operational() &&
        (object.index_buffer == nullptr || object.index_buffer->is_operational()))
        return true;
    done_ = false;
    return false;
}

void ModelInHardware::render(const node::ShaderList& shaders, hard::Hardware* hardware, RenderContext& context,
                             const RenderItem& template_item)
{
    ModelInHardwareObject& object = *find_data(hardware);
    if (!ready(object))
        return;
    int start = 0;
    int first_vertex = 0;
    for (const auto& material : shaders.get_materials()) {
        // A material above 0.99 gets no item, yet the offsets after this block still advance,
        // since its triangles occupy their place in the buffers.
        if (material->colours.Transparency <= 0.99) {
            RenderItem item;
            item.world = template_item.world;
            item.vertex_buffer = object.vertex_buffer.get();
            item.bounds = bounding_sphere_;
            item.index_buffer = object.index_buffer.get();
            if (item.index_buffer != nullptr) {
                item.start_index = start;
                item.primitive_count = material->TrianglesCount;
                item.first_vertex = first_vertex;
                item.vertex_count = material->VertexCount;
            } else {
                set_unindexed_range(item, start, material->TrianglesCount);
            }
            material->fill_render_item(hardware, item);
            context.add_item(item);
        }
        // Materials own consecutive ranges in list order. After one with 4 vertices and 2
        // triangles, the next begins at first_vertex 4 and start 6.
        first_vertex += material->VertexCount;
        start += 3 * material->TrianglesCount;
    }
}

void ModelInHardware::render_shadow(const node::ShaderList& shaders, hard::Hardware* hardware,
                                    RenderContext& context, const RenderItem& template_item)
{
    ModelInHardwareObject& object = *find_data(hardware);
    if (!ready(object))
        return;
    // Copies the whole template, unlike render(), which takes only its world matrix.
    RenderItem item = template_item;
    item.vertex_buffer = object.vertex_buffer.get();
    item.bounds = bounding_sphere_;
    item.start_index = 0;
    item.primitive_count = primitive_count_;
    item.index_buffer = object.index_buffer.get();
    item.first_vertex = 0;
    item.vertex_count = vertex_count_;
    // One item covers all materials, so the first speaks for them; with none, the template's
    // values remain.
    if (!shaders.get_materials().empty())
        shaders.get_materials().front()->fill_render_item(hardware, item);
    context.add_shadow_item(item);
}

} // namespace norv::lib3d::model
