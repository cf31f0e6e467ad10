#include "norv/lib3d/render_context.h"

namespace norv::lib3d {

RenderContext::RenderContext()
{
    lights_.reserve(reserved_lights);
    items_.reserve(reserved_items);
    shadow_items_.reserve(reserved_items);
    // Every surviving item gets an entry, so sorting a full list allocates
    // nothing either.
    sort_entries_.reserve(reserved_items);
    transparent_entries_.reserve(reserved_items);
    sort_scratch_.reserve(reserved_items);
    reset();
}

void RenderContext::reset()
{
    projection = {};
    camera_world = {};
    viewport = {};
    view = {};
    ambient = {};
    clear_colour = true;
    fog_colour = {};
    fog_range = 0;
    culling = true;
    // clear() keeps the room, which the next pass fills again.
    lights_.clear();
    items_.clear();
    opaque_count_ = 0;
    shadow_items_.clear();
    sort_entries_.clear();
}

} // namespace norv::lib3d
