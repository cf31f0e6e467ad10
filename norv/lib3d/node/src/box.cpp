/*
 * Draws a cube reaching from -1 to 1 on each axis, once for each of its materials. The geometry is
 * fixed, so create runs only when render_to_list finds the device's buffers unfilled.
 */
#include "norv/lib3d/node/box.h"

#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {

Box::Box(const Atom& name, Node* parent) : Primitive(name, parent)
{
    set_type_name(type());
}

Box::Box(const Box& other) : xml::Object(other), animate::Soul(other), Primitive(other) {}

const Atom& Box::type()
{
    static const Atom name("Box");
    return name;
}

const Atom& Box::get_type() const
{
    return type();
}

Node* Box::clone() const
{
    return new Box(*this);
}

void Box::create()
{
    static const float corners[8][3] = {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1},
                                        {-1, -1, 1},  {-1, 1, 1},  {1, 1, 1},  {1, -1, 1}};
    // Four corners and the normal of each face; clockwise seen from outside.
    static const struct {
        int corners[4];
        float normal[3];
    } faces[6] = {{{0, 1, 2, 3}, {0, 0, -1}}, {{4, 5, 1, 0}, {-1, 0, 0}}, {{7, 6, 5, 4}, {0, 0, 1}},
                  {{3, 2, 6, 7}, {1, 0, 0}},  {{1, 5, 6, 2}, {0, 1, 0}},  {{4, 0, 3, 7}, {0, -1, 0}}};
    static const float uv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
    // Each face has four vertices of its own, because the three faces meeting at a corner need
    // different normals: 24 vertices with 3, 3 and 2 floats, and 6 indices a face.
    SimpleArray<float> positions(72);
    SimpleArray<float> normals(72);
    SimpleArray<float> coordinates(48);
    SimpleArray<int> indices(36);
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            const auto v = static_cast<std::size_t>(4 * f + k);
            for (int d = 0; d < 3; ++d) {
                positions[3 * v + d] = corners[faces[f].corners[k]][d];
                normals[3 * v + d] = faces[f].normal[d];
            }
            coordinates[2 * v] = uv[k][0];
            coordinates[2 * v + 1] = uv[k][1];
        }
        // Two triangles share the diagonal between the face's corners 0 and 2. Face 1 starts at
        // vertex 4, so its indices are 4, 5, 6, 6, 7, 4.
        const int quad[6] = {0, 1, 2, 2, 3, 0};
        for (int k = 0; k < 6; ++k)
            indices[static_cast<std::size_t>(6 * f + k)] = 4 * f + quad[k];
    }
    buffers_.upload(positions, normals, coordinates, indices, "norv::lib3d::node::Box::create");
}

void Box::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    if (!buffers_.is_filled(hardware))
        create();
    for (const auto& material : shaders_.get_materials()) {
        // An almost invisible material costs no item: 0.995 is skipped, 0.95 is still drawn.
        if (material->colours.Transparency > 0.99)
            continue;
        RenderItem item = make_item(hardware, *material);
        // These must match what create uploads: 6 faces of 2 triangles and 4 vertices each.
        item.primitive_count = 12;
        item.vertex_count = 24;
        context.add_item(item);
    }
}

bool Box::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Shader")
        return shaders_.parse_single(parser);
    return Primitive::OnNode(parser, name);
}

} // namespace norv::lib3d::node
