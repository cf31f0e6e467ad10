/*
 * Blends two models of the same layout into one vertex buffer according to a weight. Setting the
 * weight only stores it; the next render_to_list sees that it differs from last_weight_ and calls
 * upload. The first upload compares the two models stream by stream, and only streams that differ
 * get a blend array, so equal ones are sent straight from the first model. Once the buffer is up
 * to date, each material adds an item for its own run of triangles.
 */
#include "norv/lib3d/node/model_morph.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "norv/animate/read_finite.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/model_fixed.h"

namespace norv::lib3d::node {
namespace {

using model::Streams;

const Atom& morph_weight_name()
{
    static const Atom name("MorphWeight");
    return name;
}

// Compares bit patterns and not values, so 0.0 and -0.0 count as different while a NaN equals one
// with the same bits. It reads as many values from b as a holds, so b must not be shorter.
bool differ(const SimpleArray<float>& a, const SimpleArray<float>& b)
{
    return !std::equal(a.data(), a.data() + a.count(), b.data(), [](float x, float y) {
        return std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
    });
}

// a + t (b - a) for each value into blend, when blend is in use; answers
// what to upload.
const SimpleArray<float>& blend(SimpleArray<float>& blend, const SimpleArray<float>& a, const SimpleArray<float>& b,
                                double t)
{
    // An empty blend array is the mark that compare found no difference, so the first model's
    // values can be used as they are.
    if (blend.count() == 0)
        return a;
    // With a = 2, b = 6 and t = 0.25 the result is 3. The weight is not clamped, so t = 1.5 goes
    // past the second model to 8. The sum is done in double and rounded once at the end.
    for (std::size_t i = 0; i < blend.count(); ++i)
        blend[i] = static_cast<float>(a[i] + t * (static_cast<double>(b[i]) - a[i]));
    return blend;
}

} // namespace

ModelMorph::ModelMorph(const Atom& name, Node* parent) : Model(name, parent)
{
    set_type_name(type());
}

// The blend arrays and compared_ go together: with the flag set but no arrays, the copy would
// upload the first model unblended. buffers_ is not in the list, so the copy does not take over
// the buffers of the original.
ModelMorph::ModelMorph(const ModelMorph& other)
    : xml::Object(other),
      animate::Soul(other),
      Model(other),
      morph_weight_(other.morph_weight_),
      source_(other.source_),
      source2_(other.source2_),
      blend_positions_(other.blend_positions_),
      blend_normals_(other.blend_normals_),
      blend_uv_(other.blend_uv_),
      compared_(other.compared_),
      last_weight_(other.last_weight_)
{
}

const Atom& ModelMorph::type()
{
    static const Atom name("ModelMorph");
    return name;
}

const Atom& ModelMorph::get_type() const
{
    return type();
}

Node* ModelMorph::clone() const
{
    return new ModelMorph(*this);
}

void ModelMorph::compare(const model::Model& first, const model::Model& second)
{
    const struct {
        const Atom& stream;
        SimpleArray<float>& blend;
    } streams[] = {{Streams::positions(), blend_positions_},
                   {Streams::normals(), blend_normals_},
                   {Streams::uv0(), blend_uv_}};
    for (const auto& s : streams) {
        // The array takes the length of the first model's stream, which is also how far blend
        // reads both models.
        const SimpleArray<float>& a = first.get_float_stream(s.stream);
        if (differ(a, second.get_float_stream(s.stream)))
            s.blend = SimpleArray<float>(a.count());
    }
    // The comparison is done once for each node. That holds because acquire_once does not replace
    // a model that is already held.
    compared_ = true;
}

void ModelMorph::upload(const model::Model& first, const model::Model& second, hard::VertexBuffer& buffer)
{
    const SimpleArray<float>& p1 = first.get_float_stream(Streams::positions());
    const SimpleArray<float>& n1 = first.get_float_stream(Streams::normals());
    const SimpleArray<float>& u1 = first.get_float_stream(Streams::uv0());
    const SimpleArray<float>& p2 = second.get_float_stream(Streams::positions());
    const SimpleArray<float>& n2 = second.get_float_stream(Streams::normals());
    const SimpleArray<float>& u2 = second.get_float_stream(Streams::uv0());
    // The blend reads the second model over the first one's lengths.
    if (p1.count() != p2.count() || n2.count() < n1.count() || u2.count() < u1.count())
        throw Gluck("norv::lib3d::node::ModelMorph::render_to_list", "Morph: models not match");
    if (!compared_)
        compare(first, second);
    // Remembering the weight lets later frames skip the upload while it stays the same.
    last_weight_ = morph_weight_;
    static const SimpleArray<float> no_floats;
    static const SimpleArray<int> no_ints;
    buffer.update(blend(blend_positions_, p1, p2, morph_weight_), blend(blend_normals_, n1, n2, morph_weight_),
                  no_floats, no_floats, blend(blend_uv_, u1, u2, morph_weight_), no_floats, no_floats, no_floats,
                  no_floats, no_ints, no_ints, no_ints, no_ints);
}

void ModelMorph::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    const model::Model* first = source_.get();
    const model::Model* second = source2_.get();
    // Until both models are loaded the method returns here, before the base class call as well.
    if (first == nullptr || !first->is_loaded() || second == nullptr || !second->is_loaded())
        return;
    hard::VertexBuffer& buffer = *buffers_.find_data(hardware)->vertex_buffer;
    // The second condition covers a buffer that has lost its content, which has to be filled again
    // even if the weight has not moved.
    if (morph_weight_ != last_weight_ || !buffer.is_operational())
        upload(*first, *second, buffer);
    const math::Matrix4<float> world = get_world_matrix();
    int start = 0;
    for (const auto& material : shaders_.get_materials()) {
        RenderItem item;
        item.world = world;
        item.vertex_buffer = &buffer;
        model::set_unindexed_range(item, start, material->TrianglesCount);
        material->fill_render_item(hardware, item);
        context.add_item(item);
        // Materials lie one after another in the vertices, three to a triangle. Two materials of
        // 10 and 4 triangles start at vertices 0 and 30, so the order of the materials matters.
        start += 3 * material->TrianglesCount;
    }
    Node::render_to_list(hardware, context);
}

bool ModelMorph::change_attribute(const Atom& name, double value)
{
    if (name != morph_weight_name())
        return Model::change_attribute(name, value);
    morph_weight_ = value;
    return true;
}

bool ModelMorph::get_attribute(const Atom& name, double& value)
{
    if (name != morph_weight_name())
        return Model::get_attribute(name, value);
    value = morph_weight_;
    return true;
}

bool ModelMorph::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Source")
        return acquire_once(source_, value);
    if (name == "Source2")
        return acquire_once(source2_, value);
    // These attributes are accepted and ignored, so a file that carries them still loads.
    if (name == "Shadow" || name == "Shadow2")
        return true;
    if (name == "MorphWeight")
        return animate::read_finite(value, &morph_weight_);
    return Model::OnAttribute(parser, name, value);
}

} // namespace norv::lib3d::node
