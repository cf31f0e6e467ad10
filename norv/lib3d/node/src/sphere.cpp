/*
 * Generates a unit sphere and draws it with the materials of its shader list. The mesh is made
 * lazily: render_to_list calls create() when the buffers are not filled for the hardware, then
 * gives each material the next stretch of triangles and vertices. The helpers at the top give the
 * mesh sizes, which create() and get_mesh_size() must share to agree.
 */
#include "norv/lib3d/node/sphere.h"

#include "norv/lib3d/render_context.h"

#include <algorithm>
#include <cmath>

#include "norv/core/converter.h"

namespace norv::lib3d::node {
namespace {

// Below 2 there would be no ring between the poles. At 32 the mesh has 2176 allocated vertices and
// 3968 triangles.
int clamped(int tesselation)
{
    return std::clamp(tesselation, 2, 32);
}

// Two pole rings of 2t vertices, t - 1 rings of 2t + 1 (the seam twice) and
// t + 1 more that stay zero; 2t triangles at each pole, 4t between rings.
int allocated_vertices(int t)
{
    return (t + 2) * 2 * t;
}

// For t = 3 this gives 24: 6 at each pole and 12 between the two rings.
int triangles(int t)
{
    return 4 * t * (t - 1);
}

} // namespace

Sphere::Sphere(const Atom& name, Node* parent) : Primitive(name, parent)
{
    set_type_name(type());
}

Sphere::Sphere(const Sphere& other)
    : xml::Object(other), animate::Soul(other), Primitive(other), tesselation_(other.tesselation_)
{
}

const Atom& Sphere::type()
{
    static const Atom name("Sphere");
    return name;
}

const Atom& Sphere::get_type() const
{
    return type();
}

Node* Sphere::clone() const
{
    return new Sphere(*this);
}

void Sphere::create(int tesselation)
{
    // The attribute is stored as read, so the limit is applied here and the clamped value kept.
    const int t = clamped(tesselation);
    tesselation_ = t;
    const int c = 2 * t;
    // With c = 2t, one step is a full turn over c and also half a turn over t, so it serves both
    // around the axis and from pole to pole.
    const float step = static_cast<float>(6.28318530716 / c);
    // Room for t + 1 vertices more than are made; they stay zero.
    const auto allocated = static_cast<std::size_t>(allocated_vertices(t));
    SimpleArray<float> positions(3 * allocated);
    SimpleArray<float> uv(2 * allocated);
    std::size_t v = 0;
    const auto vertex = [&](float x, float y, float z, float s, float r) {
        positions[3 * v] = x;
        positions[3 * v + 1] = y;
        positions[3 * v + 2] = z;
        uv[2 * v] = s;
        uv[2 * v + 1] = r;
        ++v;
    };
    // Each pole is repeated once per segment, at vertices 0 to c - 1 for the top and c to 2c - 1
    // for the bottom. Every copy has its own u, halfway across its triangle.
    for (const float y : {1.0f, -1.0f}) {
        for (int k = 0; k < c; ++k)
            vertex(0, y, 0, (static_cast<float>(k) + 0.5f) / static_cast<float>(c), y > 0 ? 0.0f : 1.0f);
    }
    for (int i = 1; i < t; ++i) {
        const float phi = static_cast<float>(i) * step;
        for (int j = 0; j <= c; ++j) {
            // The last column takes angle 0 instead of a rounded full turn, so it meets column 0
            // exactly; only its u differs, 1 instead of 0.
            const float theta = j == c ? 0.0f : static_cast<float>(j) * step;
            vertex(std::sin(theta) * std::sin(phi), std::cos(phi), std::cos(theta) * std::sin(phi),
                   static_cast<float>(j) / static_cast<float>(c), static_cast<float>(i) / static_cast<float>(t));
        }
    }
    SimpleArray<int> indices(3 * static_cast<std::size_t>(triangles(t)));
    std::size_t n = 0;
    const auto triangle = [&](int a, int b, int d) {
        indices[n++] = a;
        indices[n++] = b;
        indices[n++] = d;
    };
    // First vertex of ring i, counted from 1, after the 2c pole vertices. For t = 3 (c = 6) ring 1
    // starts at 12 and ring 2 at 19.
    const auto ring = [c](int i) { return 2 * c + (i - 1) * (c + 1); };
    for (int i = 1; i < t; ++i) {
        const int r = ring(i);
        for (int j = 0; j < c; ++j) {
            // Ring 1 closes the top and ring t - 1 the bottom. With t = 2 they are the same ring
            // and both cases apply, giving all 8 triangles.
            if (i == 1)
                triangle(r + j + 1, j, r + j);
            if (i == t - 1)
                triangle(c + j, r + j + 1, r + j);
            if (i > 1) {
                // From the second ring on, each segment is joined to the ring above by two
                // triangles.
                const int p = ring(i - 1);
                triangle(r + j + 1, p + j + 1, p + j);
                triangle(r + j, r + j + 1, p + j);
            }
        }
    }
    // Every normal is its position.
    buffers_.upload(positions, positions, uv, indices, "norv::lib3d::node::Sphere::create");
}

void Sphere::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    if (!buffers_.is_filled(hardware))
        create(tesselation_);
    int start = 0;
    int first_vertex = 0;
    for (const auto& material : shaders_.get_materials()) {
        if (material->colours.Transparency <= 0.99) {
            RenderItem item = make_item(hardware, *material);
            item.start_index = start;
            item.primitive_count = material->TrianglesCount;
            item.first_vertex = first_vertex;
            item.vertex_count = material->VertexCount;
            context.add_item(item);
        }
        // The ranges advance even when a material is skipped as nearly invisible, so later ones
        // keep their own part of the mesh. After a material of 8 triangles the next starts at
        // index 24.
        first_vertex += material->VertexCount;
        start += 3 * material->TrianglesCount;
    }
}

Model::MeshSize Sphere::get_mesh_size() const
{
    // Clamped here as well, since this may be asked before create() has corrected the attribute.
    // The spare zero vertices are counted too.
    const int t = clamped(tesselation_);
    return {allocated_vertices(t), triangles(t)};
}

bool Sphere::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Tesselation")
        return converter::convert(value, &tesselation_);
    return Primitive::OnAttribute(parser, name, value);
}

} // namespace norv::lib3d::node
