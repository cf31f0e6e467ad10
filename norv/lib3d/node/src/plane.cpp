#include "norv/lib3d/node/plane.h"

#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/render_context.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::node {

Plane::Plane(const Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
    hard::Manager::add_dependent(this);
}

Plane::Plane(const Plane& other)
    : xml::Object(other), animate::Soul(other), Node(other), HardwareDependentObject(), material_(other.material_)
{
    hard::Manager::add_dependent(this);
}

Plane::~Plane()
{
    hard::Manager::remove_dependent(this);
}

const Atom& Plane::type()
{
    static const Atom name("Plane");
    return name;
}

const Atom& Plane::get_type() const
{
    return type();
}

Node* Plane::clone() const
{
    return new Plane(*this);
}

void Plane::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, std::unique_ptr<hard::VertexBuffer>(hardware->create_vertex_buffer(false)));
}

void Plane::fill_vb(hard::VertexBuffer& buffer)
{
    // The front pair facing +z, then the back pair wound the other way.
    const float corners[12][3] = {{0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {1, 0, 1},  {0, 1, 1},  {1, 1, 1},
                                  {0, 0, -1}, {1, 0, -1}, {0, 1, -1}, {1, 0, -1}, {1, 1, -1}, {0, 1, -1}};
    SimpleArray<float> positions(36);
    SimpleArray<float> normals(36);
    for (int i = 0; i < 12; ++i) {
        positions.data()[i * 3] = corners[i][0];
        positions.data()[i * 3 + 1] = corners[i][1];
        positions.data()[i * 3 + 2] = 0;
        normals.data()[i * 3] = 0;
        normals.data()[i * 3 + 1] = 0;
        normals.data()[i * 3 + 2] = corners[i][2];
    }
    if (!buffer.update(positions, normals, SimpleArray<float>(), SimpleArray<float>()))
        throw Gluck("norv::lib3d::node::Plane::fillVb", "vb->update() failed");
}

void Plane::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    if (get_parent() == nullptr && world_dirty_)
        world_ = get_local_matrix();
    // Each device's buffer is filled the first time it is drawn on, and
    // again after a reset emptied it.
    hard::VertexBuffer* buffer = find_data(hardware);
    if (!buffer->is_operational())
        fill_vb(*buffer);
    RenderItem item;
    item.filter = false;
    item.world = world_;
    item.vertex_buffer = buffer;
    item.primitive_count = 4;
    item.vertex_count = 12;
    material_.fill_render_item(hardware, item);
    // A material picture that is not on the device (still loading, or lost
    // with it) is not drawn as no picture.
    const bool textured = material_.get_diffuse() != nullptr || material_.get_emissive() != nullptr;
    if (textured && item.textures[RenderItem::diffuse_slot].texture == nullptr &&
        item.textures[RenderItem::emissive_slot].texture == nullptr)
        return;
    context.add_item(item);
}

bool Plane::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Shader")
        return parser.ParseObject(material_);
    return Node::OnNode(parser, name);
}

} // namespace norv::lib3d::node
