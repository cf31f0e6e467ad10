/*
 * Gives each graphics device a vertex buffer without an index buffer, and stays registered with
 * the hardware manager for exactly the object's lifetime.
 */
#include "norv/lib3d/model/model_buffers.h"

namespace norv::lib3d::model {

ModelBuffers::ModelBuffers(bool dynamic) : dynamic_(dynamic)
{
    hard::Manager::add_dependent(this);
}

ModelBuffers::~ModelBuffers()
{
    hard::Manager::remove_dependent(this);
}

void ModelBuffers::add_hardware(hard::Hardware* hardware)
{
    auto object = std::make_unique<ModelInHardwareObject>();
    object->vertex_buffer = hardware->create_vertex_buffer(dynamic_);
    add_data(hardware, std::move(object));
}

} // namespace norv::lib3d::model
