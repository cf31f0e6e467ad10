/*
 * Shows a picture, an atlas frame or a part of either as a flat quad. Setters and attribute
 * changes only store values and mark the geometry dirty; render_to_list rebuilds the quad in
 * record_ once the texture is ready and hands the record to the context, which batches it by
 * texture. After a "Src" change the former texture is kept beside the new one and drawn until the
 * new quad can be built. Loading stores the attributes first, and OnEndNode creates the texture
 * from them.
 */
#include "norv/lib3d/node/sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/bounds_query.h"
#include "norv/lib3d/render_context.h"
#include "flat_values.h"

namespace norv::lib3d::node {

namespace {

using material::TextureHandle;
using Vector = math::Vector3<float>;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// "FrameIndex" as "%g" prints it, truncated; an index beyond int is no frame.
bool frame_index(double value, int* index)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    // "%g" keeps six significant digits, so 2.9999999 prints as 3 and gives frame 3, while 2.7
    // gives 2. Large values are rounded as well: 1234567 becomes 1234570.
    const double read = std::trunc(std::strtod(text, nullptr));
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected
    // before the cast.
    if (!(read >= std::numeric_limits<int>::min() && read <= std::numeric_limits<int>::max()))
        return false;
    *index = static_cast<int>(read);
    return true;
}

// A picture handle answers ready at once, before its size is known, and an
// atlas frame before its picture's size maps coordinates into it; a quad
// built then would stay without size or texture coordinates until something
// else moved.
bool shows(TextureHandle& texture)
{
    return texture.is_ready() && texture.get_width() > 0 && texture.get_height() > 0 &&
           std::isfinite(texture.map_u(1.0f)) && std::isfinite(texture.map_v(1.0f));
}

} // namespace

// A fragment whose x is NaN means that none is set; rebuild_geometry() tests just that field.
Sprite::Sprite(const Atom& name, Node* parent) : Node(name, parent), fragment_{nan, nan, nan, nan}
{
    set_type_name(type());
}

Sprite::Sprite(const Sprite& other)
    : xml::Object(other),
      animate::Soul(other),
      Node(other),
      anchor_(other.anchor_),
      fragment_(other.fragment_),
      absolute_fragment_(other.absolute_fragment_),
      auto_filter_(other.auto_filter_),
      filter_texture_(other.filter_texture_),
      transparency_(other.transparency_),
      specular_level_(other.specular_level_),
      color_(other.color_),
      width_(other.width_),
      height_(other.height_),
      tile_(other.tile_),
      tile_offset_(other.tile_offset_),
      record_(other.record_),
      src_(other.src_),
      wrap_(other.wrap_)
{
    // Each sprite owns its handles, so the copy gets its own, and changing the frame of one sprite
    // works on that sprite's handle. The shown frame value goes along because it describes the
    // copied handle.
    if (other.texture_)
        texture_ = std::make_unique<TextureHandle>(*other.texture_);
    shown_frame_value_ = other.shown_frame_value_;
    if (other.previous_texture_)
        previous_texture_ = std::make_unique<TextureHandle>(*other.previous_texture_);
}

Sprite::~Sprite()
{
    previous_texture_.reset();
    texture_.reset();
}

const Atom& Sprite::type()
{
    static const Atom name("Sprite");
    return name;
}

const Atom& Sprite::get_type() const
{
    return type();
}

Node* Sprite::clone() const
{
    return new Sprite(*this);
}

void Sprite::replace_texture(std::unique_ptr<TextureHandle> texture)
{
    texture_.reset();
    texture_ = std::move(texture);
    // NaN equals nothing, itself included, so the next "FrameIndex" is applied to the new handle
    // even if its number is the same as before.
    shown_frame_value_ = std::numeric_limits<double>::quiet_NaN();
    geometry_dirty_ = true;
}

void Sprite::set_texture(const FilesystemString& picture, bool wrap)
{
    replace_texture(std::make_unique<TextureHandle>(picture, wrap));
}

void Sprite::set_atlas_frame(const FilesystemString& atlas, const Atom& frame)
{
    replace_texture(std::make_unique<TextureHandle>(atlas, frame));
}

void Sprite::set_atlas_frame(const FilesystemString& atlas, int frame)
{
    replace_texture(std::make_unique<TextureHandle>(atlas, frame));
}

void Sprite::set_frame(const Atom& frame)
{
    if (texture_)
        texture_->set_frame(frame);
    shown_frame_value_ = std::numeric_limits<double>::quiet_NaN();
    geometry_dirty_ = true;
}

void Sprite::set_anchor(const math::Vector2<float>& anchor)
{
    anchor_ = anchor;
    geometry_dirty_ = true;
}

void Sprite::set_width(float width)
{
    // A size of 0 after truncation means that the picture's own size is used, as get_width() and
    // get_height() show.
    width_ = truncated_size(width);
    geometry_dirty_ = true;
}

void Sprite::set_height(float height)
{
    height_ = truncated_size(height);
    geometry_dirty_ = true;
}

void Sprite::set_fragment(const math::Rect<float>& fragment)
{
    fragment_ = fragment;
    geometry_dirty_ = true;
}

void Sprite::set_filter_texture(bool filter)
{
    // An explicit choice ends the automatic one. The geometry stays valid, since render_to_list
    // reads the filter afresh for each record.
    filter_texture_ = filter;
    auto_filter_ = false;
}

bool Sprite::texture_ready() const
{
    return texture_ && shows(*texture_);
}

int Sprite::get_width() const
{
    // An explicit size holds before the texture is ready; without one the size is 0 until then.
    if (width_ != 0)
        return width_;
    return texture_ready() ? texture_->get_width() : 0;
}

int Sprite::get_height() const
{
    if (height_ != 0)
        return height_;
    return texture_ready() ? texture_->get_height() : 0;
}

math::Vector2<float> Sprite::get_anchor_offset() const
{
    return {-anchor_.x * static_cast<float>(get_width()), -anchor_.y * static_cast<float>(get_height())};
}

// Uses the world position only, so scale and rotation do not change the rectangle. At x = 100 with
// anchor 0.5 and width 40 it starts at 80.
math::Rect<float> Sprite::get_world_rect()
{
    const Vector at = get_world_position();
    const float w = static_cast<float>(get_width());
    const float h = static_cast<float>(get_height());
    return {at.x - anchor_.x * w, at.y - anchor_.y * h, w, h};
}

// No filtering while scale and rotation stay within 0.01 of none: a scale of 1.005 passes as
// unscaled, 1.02 does not. A NaN in the matrix fails the comparisons and so asks for filtering.
bool Sprite::needs_filtering(const math::Matrix4<float>& world)
{
    return !(std::fabs(world(0, 0) - 1.0f) < 0.01f && std::fabs(world(1, 1) - 1.0f) < 0.01f &&
             std::fabs(world(0, 1)) < 0.01f && std::fabs(world(1, 0)) < 0.01f);
}

// Fills the corners, depth and texture coordinates of record_ from world_ and texture_. Call it
// only after texture_ready(), because texture_ is dereferenced unchecked; that also ensures that
// the full width and height, used as divisors below, are not zero.
void Sprite::rebuild_geometry()
{
    const float w_all = static_cast<float>(get_width());
    const float h_all = static_cast<float>(get_height());
    float x0 = -anchor_.x * w_all;
    float y0 = -anchor_.y * h_all;
    float w = w_all;
    float h = h_all;
    const bool fragment = !std::isnan(fragment_.x);
    // An absolute fragment is in the sprite's size units, a relative one in shares of that size.
    // For a 200 by 100 sprite with anchor 0.5, the absolute (50, 0, 100, 100) and the relative
    // (0.25, 0, 0.5, 1) both give x0 = -50 and w = 100.
    if (fragment && absolute_fragment_) {
        x0 += fragment_.x;
        y0 += fragment_.y;
        w = fragment_.width;
        h = fragment_.height;
    } else if (fragment) {
        x0 += w_all * fragment_.x;
        y0 += h_all * fragment_.y;
        w = w_all * fragment_.width;
        h = h_all * fragment_.height;
    }
    const math::Matrix4<float>& world = world_;
    const Vector left_bottom = world * Vector{x0, y0, 0};
    const Vector left_top = world * Vector{x0, y0 + h, 0};
    const Vector right_bottom = world * Vector{x0 + w, y0, 0};
    const Vector right_top = world * Vector{x0 + w, y0 + h, 0};
    // One depth stands for the whole quad. The corners keep z = 0, and the batch puts the depth
    // into the item's matrix.
    record_.depth = left_bottom.z;
    // Mirrored, the two middle corners swap so the winding stays the same.
    const bool mirrored = world(0, 0) * world(1, 1) < 0;
    // A horizontal scale of -1 makes the product negative and swaps slots 1 and 2. A half turn
    // makes both factors negative, so nothing is swapped. Texture coordinates use the same slots
    // below and stay with their corners.
    const int top_slot = mirrored ? 2 : 1;
    const int bottom_slot = mirrored ? 1 : 2;
    record_.corners[0] = {left_bottom.x, left_bottom.y, 0};
    record_.corners[top_slot] = {left_top.x, left_top.y, 0};
    record_.corners[bottom_slot] = {right_bottom.x, right_bottom.y, 0};
    record_.corners[3] = {right_top.x, right_top.y, 0};

    // Without a fragment, tile_ is the coordinate where the span ends, not its length: tile 2 with
    // offset 0.5 runs from 0.5 to 2. With a fragment, both are ignored.
    math::Rect<float> span{tile_offset_.x, tile_offset_.y, tile_.x - tile_offset_.x, tile_.y - tile_offset_.y};
    if (fragment) {
        span = fragment_;
        // Turns size units into shares of the picture: x = 50 in a width of 200 becomes 0.25.
        if (absolute_fragment_)
            span = {span.x / w_all, span.y / h_all, span.width / w_all, span.height / h_all};
    }
    TextureHandle& texture = *texture_;
    const float ua = texture.map_u(span.x);
    const float va = texture.map_v(span.y);
    // Both ends are mapped and subtracted, so any offset the mapping adds, as for a frame within
    // an atlas, drops out of the difference.
    const float du = texture.map_u(span.x + span.width) - ua;
    const float dv = texture.map_v(span.y + span.height) - va;
    record_.texture_coordinates[0] = {ua, va};
    record_.texture_coordinates[top_slot] = {ua, va + dv};
    record_.texture_coordinates[bottom_slot] = {ua + du, va};
    record_.texture_coordinates[3] = {ua + du, va + dv};
}

void Sprite::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    // A sprite without a parent has nobody to give it a world matrix, so it takes its local one.
    if (get_parent() == nullptr && world_dirty_)
        world_ = get_local_matrix();
    if (world_dirty_)
        geometry_dirty_ = true;
    // If the texture is not ready the flag stays set, and the rebuild is tried again at the next
    // render. Once the new quad exists, the former texture is released; doing so earlier would
    // leave nothing to show in the meantime.
    if (geometry_dirty_ && texture_ready()) {
        rebuild_geometry();
        previous_texture_.reset();
        geometry_dirty_ = false;
    }
    if (TextureHandle* shown = get_shown_texture()) {
        // Higher is more transparent: from 0.998 on the sprite itself is not drawn. The clamped
        // value is written back to the attribute.
        transparency_ = std::clamp(transparency_, 0.0001, 0.9999);
        if (transparency_ < 0.998) {
            record_.transparency = transparency_;
            record_.filter = auto_filter_ ? needs_filtering(world_) : filter_texture_;
            record_.specular_level = specular_level_;
            record_.colour = color_;
            // The texture and the other shared values must be in the record before add_sprite,
            // which picks the batch and run from them at once.
            shown->get_hardware_texture(hardware, record_.texture);
            // The context keeps this pointer, not a copy, so the sprite must outlive the rendering
            // of the batches and its record must not change before then.
            context.add_sprite(&record_);
        }
    }
    // Children render even when this sprite is invisible or still loading.
    Node::render_to_list(hardware, context);
}

// Prepares the quad for a caller that draws it: the local matrix becomes the world matrix, and the
// record is not added to the context here. Returns whether record_ was rebuilt; its colour, filter
// and texture fields are not filled in. Children still go to the context themselves.
bool Sprite::render_in_group(hard::Hardware* hardware, RenderContext& context)
{
    world_ = get_local_matrix();
    world_dirty_ = true;
    const bool ready = texture_ready();
    if (ready)
        rebuild_geometry();
    if (!get_children().empty())
        Node::render_to_list(hardware, context);
    return ready;
}

// The former texture takes precedence while it is held, because record_ still has the coordinates
// made for it. If the chosen one cannot be shown, the result is null and the other is not tried.
TextureHandle* Sprite::get_shown_texture() const
{
    TextureHandle* shown = previous_texture_ ? previous_texture_.get() : texture_.get();
    return shown != nullptr && shows(*shown) ? shown : nullptr;
}

bool Sprite::change_attribute(const Atom& name, double value)
{
    static const Atom transparency("Transparency");
    static const Atom specular_level("SpecularLevel");
    static const Atom frame("FrameIndex");
    if (name == transparency) {
        transparency_ = value;
        return true;
    }
    if (name == specular_level) {
        specular_level_ = value;
        return true;
    }
    if (name == frame) {
        // A repeated value, as an animation may send many times, costs no frame change and no
        // rebuild.
        if (texture_ && value == shown_frame_value_)
            return true;
        int index = 0;
        // A value that gives no frame leaves the current one in place. The attribute still counts
        // as handled, as it does when there is no texture.
        if (texture_ && frame_index(value, &index)) {
            texture_->set_frame(index);
            shown_frame_value_ = value;
        }
        geometry_dirty_ = true;
        return true;
    }
    return Node::change_attribute(name, value);
}

bool Sprite::change_attribute(const Atom& name, const FilesystemString& value)
{
    if (name != "Src")
        return Node::change_attribute(name, value);
    // The old picture stays on screen until the new one is ready.
    previous_texture_ = std::move(texture_);
    texture_ = std::make_unique<TextureHandle>(value, false);
    shown_frame_value_ = std::numeric_limits<double>::quiet_NaN();
    geometry_dirty_ = true;
    return true;
}

bool Sprite::change_attribute(const Atom& name, const WString& value)
{
    if (name != "Frame")
        return Node::change_attribute(name, value);
    Atom frame;
    converter::convert(value, &frame);
    set_frame(frame);
    return true;
}

// Only stores what is read. The texture has to wait for OnEndNode, since the attributes it is made
// from may come in any order.
bool Sprite::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Transparency")
        return animate::read_finite(value, &transparency_);
    if (name == "SpecularLevel")
        return animate::read_finite(value, &specular_level_);
    if (name == "Color")
        return animate::read_finite(value, &color_);
    if (name == "Anchor")
        return read_finite(value, &anchor_);
    if (name == "Tile")
        return read_finite(value, &tile_);
    if (name == "TileOffset")
        return read_finite(value, &tile_offset_);
    if (name == "Fragment")
        return read_finite(value, &fragment_);
    if (name == "AbsoluteFragment")
        return converter::convert(value, &absolute_fragment_);
    if (name == "Wrap")
        return converter::convert(value, &wrap_);
    if (name == "Src")
        return converter::convert(value, &src_);
    if (name == "Atlas")
        return converter::convert(value, &atlas_);
    if (name == "Frame")
        return converter::convert(value, &frame_);
    if (name == "Width")
        return converter::convert(value, &width_);
    if (name == "Height")
        return converter::convert(value, &height_);
    // Naming a filter turns the automatic choice off, as set_filter_texture() does. If
    // "AutoFilter" is given too, the later of the two decides whether it is on.
    if (name == "FilterTexture" || name == "TextureFilter") {
        auto_filter_ = false;
        return converter::convert(value, &filter_texture_);
    }
    if (name == "AutoFiltration" || name == "AutoFilter")
        return converter::convert(value, &auto_filter_);
    return Node::OnAttribute(parser, name, value);
}

// Reports the full anchored rectangle, without narrowing it to a fragment. The last argument is
// false while either side is 0, as it is before a picture without explicit size is ready.
void Sprite::report_bounds(BoundsQuery& query)
{
    if (!query.accepts(*this))
        return;
    const math::Vector2<float> offset = get_anchor_offset();
    const auto w = static_cast<float>(get_width());
    const auto h = static_cast<float>(get_height());
    report_rectangle(query, get_world_matrix(), offset.x, offset.y, offset.x + w, offset.y + h, w != 0 && h != 0);
}

bool Sprite::OnEndNode(xml::StreamResourceImpl&)
{
    // An atlas wins over "Src" when both are given, and "Wrap" matters only for a plain picture.
    // With neither, the sprite has no texture and still loads successfully.
    if (!atlas_.empty())
        set_atlas_frame(FilesystemString(atlas_, true), Atom(frame_));
    else if (!src_.empty())
        set_texture(FilesystemString(src_, true), wrap_);
    return true;
}

} // namespace norv::lib3d::node
