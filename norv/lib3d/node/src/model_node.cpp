/*
 * Gives the model nodes their common part, a set of materials called shaders_. It is filled from
 * the Shaders element, found by name like a child node and copied along with the node. When the
 * element ends, the materials' counts are checked against the size of the mesh.
 */
#include "norv/lib3d/node/model_node.h"

#include <cstdint>

#include "norv/lib3d/model/model_file.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::node {

Model::Model(const Atom& name, Node* parent) : Node(name, parent) {}

Model::Model(const Model& other) : xml::Object(other), animate::Soul(other), Node(other), shaders_(other.shaders_) {}

Node* Model::clone() const
{
    auto* copy = new Model(*this);
    copy->set_type_name(Node::type());
    return copy;
}

animate::Node* Model::find_child(const Atom& name, bool recursive)
{
    // The materials are tested first, so they win over a child node of the same name. The pointer
    // refers to a member and lasts only as long as this model.
    if (name == shaders_.get_name())
        return &shaders_;
    return Node::find_child(name, recursive);
}

bool Model::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Shaders")
        return parser.ParseObject(shaders_);
    return Node::OnNode(parser, name);
}

bool Model::OnEndNode(xml::StreamResourceImpl& parser)
{
    if (!Node::OnEndNode(parser))
        return false;
    const MeshSize mesh = get_mesh_size();
    // The sums are 64 bits wide so that large counts cannot wrap: two of 2,000,000,000 make
    // 4,000,000,000, which a 32-bit integer cannot hold. Negative counts are refused, as they
    // could hide an excess elsewhere.
    std::int64_t vertices = 0;
    std::int64_t triangles = 0;
    for (const auto& material : shaders_.get_materials()) {
        if (material->VertexCount < 0 || material->TrianglesCount < 0)
            return false;
        vertices += material->VertexCount;
        triangles += material->TrianglesCount;
    }
    return vertices <= mesh.vertices && triangles <= mesh.triangles;
}

Model::MeshSize Model::get_mesh_size() const
{
    // These are general limits and not the size of a loaded mesh, so the check does not depend on
    // a model being loaded.
    return {model::max_model_vertices, model::max_model_triangles};
}

} // namespace norv::lib3d::node
