/*
 * Draws the sprites among a node's direct children as one render item. At each render the first
 * sprite child leads: its shown texture, colour, filter and depth serve the whole group, while
 * every sprite that agrees to be grouped adds one quad to a common vertex buffer. That buffer is
 * kept per hardware and refilled before the item is queued. The children are not rendered one by
 * one from here.
 */
#include "norv/lib3d/node/sprite_grouper.h"

#include <vector>

#include "norv/core/gluck.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {

namespace {

// Two triangles, (0, 1, 2) and (2, 1, 3), from the corner slots.
constexpr int corner_order[6] = {0, 1, 2, 2, 1, 3};

} // namespace

SpriteGrouper::SpriteGrouper(const Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
    hard::Manager::add_dependent(this);
}

SpriteGrouper::SpriteGrouper(const SpriteGrouper& other)
    : xml::Object(other), animate::Soul(other), Node(other), HardwareDependentObject()
{
    // The hardware base is default-constructed, not copied, so the copy has to register itself;
    // the destructor removes it again.
    hard::Manager::add_dependent(this);
}

SpriteGrouper::~SpriteGrouper()
{
    hard::Manager::remove_dependent(this);
}

const Atom& SpriteGrouper::type()
{
    static const Atom name("SpriteGrouper");
    return name;
}

const Atom& SpriteGrouper::get_type() const
{
    return type();
}

Node* SpriteGrouper::clone() const
{
    return new SpriteGrouper(*this);
}

void SpriteGrouper::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, std::unique_ptr<hard::VertexBuffer>(hardware->create_vertex_buffer(true)));
}

// Writes the accepted sprites' quads in child order and returns their number. Vertices go out
// unindexed: two sprites give 12 vertices, so 36 position floats and 24 texture coordinates.
int SpriteGrouper::fill_vb(hard::VertexBuffer& buffer, hard::Hardware* hardware, RenderContext& context)
{
    std::vector<const RenderSprite*> quads;
    for (Node* child : get_children()) {
        // A sprite whose picture is not ready has no quad to give.
        if (Sprite* sprite = node_cast<Sprite>(child); sprite != nullptr && sprite->render_in_group(hardware, context))
            quads.push_back(&sprite->get_record());
    }
    SimpleArray<float> positions(quads.size() * 18);
    SimpleArray<float> coordinates(quads.size() * 12);
    float* position = positions.data();
    float* coordinate = coordinates.data();
    for (const RenderSprite* quad : quads) {
        for (const int slot : corner_order) {
            *position++ = quad->corners[slot].x;
            *position++ = quad->corners[slot].y;
            *position++ = 0;
            *coordinate++ = quad->texture_coordinates[slot].x;
            *coordinate++ = quad->texture_coordinates[slot].y;
        }
    }
    if (!buffer.update(positions, SimpleArray<float>(), SimpleArray<float>(), coordinates))
        throw Gluck("norv::lib3d::node::SpriteGrouper::FillVB", "vb->update() failed");
    return static_cast<int>(quads.size());
}

void SpriteGrouper::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    Sprite* lead = nullptr;
    // Stops at the first sprite, whether or not it will join the group; without one there is
    // nothing to draw.
    for (Node* child : get_children()) {
        lead = node_cast<Sprite>(child);
        if (lead != nullptr)
            break;
    }
    if (lead == nullptr)
        return;
    hard::VertexBuffer* buffer = find_data(hardware);
    material::TextureHandle* shown = lead->get_shown_texture();
    if (shown == nullptr)
        return;
    const int count = fill_vb(*buffer, hardware, context);
    RenderItem item;
    item.world = math::Matrix4<float>();
    // Vertices are written at z 0, so the lead's depth, put in the z translation, places the whole
    // group.
    item.world(2, 3) = lead->get_record().depth;
    item.transparency = 0.0001;
    item.specular_power = 0;
    item.diffuse = lead->get_color();
    item.emissive = lead->get_color();
    item.filter = lead->get_filter_texture();
    item.vertex_buffer = buffer;
    item.primitive_count = 2 * count;
    item.vertex_count = 6 * count;
    shown->get_hardware_texture(hardware, item.textures[RenderItem::emissive_slot]);
    // Without a hardware texture no item is queued, though the buffer has already been filled.
    if (item.textures[RenderItem::emissive_slot].texture == nullptr)
        return;
    context.add_item(item);
}

} // namespace norv::lib3d::node
