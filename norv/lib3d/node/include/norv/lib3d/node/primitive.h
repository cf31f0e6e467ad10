#pragma once
// The generated shapes, "Sphere" and "Box": per graphics device a vertex
// and an index buffer, built by the shape's create when a draw finds them
// empty, and a "Shaders" material list.

#include <memory>

#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/model_node.h"

namespace norv::lib3d::node {

struct PrimitiveObject {
    std::unique_ptr<hard::VertexBuffer> vertex_buffer;
    std::unique_ptr<hard::IndexBuffer> index_buffer;
};

class PrimitiveBuffers : public HardwareDependentObject<hard::Manager, PrimitiveObject> {
public:
    PrimitiveBuffers();
    ~PrimitiveBuffers() override;

    void add_hardware(hard::Hardware* hardware) override;
    // Uploads the shape to every device; where names the caller in the
    // norv::Gluck a refused upload throws.
    void upload(const SimpleArray<float>& positions, const SimpleArray<float>& normals,
                const SimpleArray<float>& texture_coordinates, const SimpleArray<int>& indices, const char* where);
    // False when the device's buffers hold nothing.
    bool is_filled(hard::Hardware* hardware) const;
};

// The base of both shapes: a model node's material list over buffers of
// its own. Its children are not drawn.
class Primitive : public Model {
public:
    Primitive(const Atom& name, Node* parent);
    // Buffers of its own and copies of the materials.
    Primitive(const Primitive& other);

    const PrimitiveBuffers& get_buffers() const { return buffers_; }

protected:
    // An item over the device's buffers with the node's world matrix and
    // the material's values.
    RenderItem make_item(hard::Hardware* hardware, material::Material& material);

    PrimitiveBuffers buffers_;
};

} // namespace norv::lib3d::node

template <>
struct norv::HardwareDataKind<norv::lib3d::node::PrimitiveObject> {
    static constexpr const char* name = "struct norv::lib3d::node::PrimitiveObject";
};
