/*
 * Gives a primitive one vertex and one index buffer per device and builds render items from them.
 * upload() sends the same geometry to all registered devices, is_filled() tells whether one device
 * still has it, and make_item() points an item at that device's pair.
 */
#include "norv/lib3d/node/primitive.h"

#include "norv/core/gluck.h"

namespace norv::lib3d::node {

PrimitiveBuffers::PrimitiveBuffers()
{
    hard::Manager::add_dependent(this);
}

PrimitiveBuffers::~PrimitiveBuffers()
{
    hard::Manager::remove_dependent(this);
}

void PrimitiveBuffers::add_hardware(hard::Hardware* hardware)
{
    auto object = std::make_unique<PrimitiveObject>();
    object->vertex_buffer = hardware->create_vertex_buffer(false);
    object->index_buffer = hardware->create_index_buffer();
    add_data(hardware, std::move(object));
}

void PrimitiveBuffers::upload(const SimpleArray<float>& positions, const SimpleArray<float>& normals,
                              const SimpleArray<float>& texture_coordinates, const SimpleArray<int>& indices,
                              const char* where)
{
    const SimpleArray<float> no_colours;
    for (const Pair& pair : get_pairs()) {
        if (!pair.data->vertex_buffer->update(positions, normals, no_colours, texture_coordinates))
            throw Gluck(where, "vb->update() failed");
        if (!pair.data->index_buffer->update(indices.data(), static_cast<int>(indices.count())))
            throw Gluck(where, "ib->update() failed");
    }
}

// Both buffers have to be ready, as an indexed draw needs the two together. The device must have
// passed through add_hardware() before, because its entry is dereferenced unchecked.
bool PrimitiveBuffers::is_filled(hard::Hardware* hardware) const
{
    const PrimitiveObject& object = *find_data(hardware);
    return object.vertex_buffer->is_operational() && object.index_buffer->is_operational();
}

Primitive::Primitive(const Atom& name, Node* parent) : Model(name, parent) {}

// buffers_ is not copied, so the copy starts with buffers of its own that still need an upload().
Primitive::Primitive(const Primitive& other) : xml::Object(other), animate::Soul(other), Model(other) {}

// The item only points to the buffers and does not own them. Primitive and vertex counts are not
// set here and are left to the caller.
RenderItem Primitive::make_item(hard::Hardware* hardware, material::Material& material)
{
    const PrimitiveObject& object = *buffers_.find_data(hardware);
    RenderItem item;
    item.world = get_world_matrix();
    item.vertex_buffer = object.vertex_buffer.get();
    item.index_buffer = object.index_buffer.get();
    material.fill_render_item(hardware, item);
    return item;
}

} // namespace norv::lib3d::node
