#pragma once
// "Sprite": a picture, or one frame of an atlas, shown as a flat quad in the
// node's x-y plane. It keeps its quad as a sprite record inside itself,
// rebuilt only when something moved or changed, and hands the record to the
// render context, whose batch for the picture draws it.

#include <cstdint>
#include <limits>
#include <memory>

#include "norv/core/basic_string.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/render_sprite.h"
#include "norv/math/rect.h"
#include "norv/math/vector2.h"

namespace norv::lib3d::material {
class TextureHandle;
}

namespace norv::lib3d::node {

class Sprite : public Node {
public:
    Sprite(const Atom& name, Node* parent);
    // The textures are copied into their roles; the names from the file are
    // not, so the copy makes no texture when it ends a load.
    Sprite(const Sprite& other);
    ~Sprite() override;

    // "Sprite".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;

    void set_texture(const FilesystemString& picture, bool wrap);
    void set_atlas_frame(const FilesystemString& atlas, const Atom& frame);
    void set_atlas_frame(const FilesystemString& atlas, int frame);
    void set_frame(const Atom& frame);
    void set_anchor(const math::Vector2<float>& anchor);
    void set_color(math::Vector3<float> color) { color_ = color; }
    void set_transparency(float transparency) { transparency_ = transparency; }
    void set_width(float width);
    void set_height(float height);
    void set_fragment(const math::Rect<float>& fragment);
    // Switches automatic filtering off for good.
    void set_filter_texture(bool filter);

    // Width and Height when set, else the texture's once it is ready, else 0.
    int get_width() const;
    int get_height() const;
    math::Vector2<float> get_anchor_offset() const;
    // At the world position, neither rotated nor scaled.
    math::Rect<float> get_world_rect();
    double get_transparency() const { return transparency_; }
    const math::Rect<float>& get_fragment() const { return fragment_; }
    // How often the picture repeats across the sprite ("Tile").
    const math::Vector2<float>& get_tile() const { return tile_; }
    const RenderSprite& get_record() const { return record_; }
    material::TextureHandle* get_texture() const { return texture_.get(); }

    // "Transparency", "SpecularLevel", "FrameIndex", then Node's.
    bool change_attribute(const Atom& name, double value) override;
    // "Src": the old picture stays on screen until the new one is ready.
    bool change_attribute(const Atom& name, const FilesystemString& value) override;
    // "Frame".
    bool change_attribute(const Atom& name, const WString& value) override;
    using Node::change_attribute;

    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // Makes the texture from Atlas and Frame, else from Src. The sprite's
    // animation is not bound.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;
    // The whole sprite's world rectangle; empty while it has no size.
    void report_bounds(BoundsQuery& query) override;

    // Drawn unfiltered when the matrix keeps pixels one to one.
    static bool needs_filtering(const math::Matrix4<float>& world);

    // For a group that draws its sprites itself: the sprite is placed by its
    // local transform alone, its quad is rebuilt when its picture is ready
    // (answering whether it was) and its children are drawn as usual.
    bool render_in_group(hard::Hardware* hardware, RenderContext& context);
    bool get_filter_texture() const { return filter_texture_; }
    const math::Vector3<float>& get_color() const { return color_; }
    // The texture on screen: the previous one while a new one loads.
    material::TextureHandle* get_shown_texture() const;

private:
    bool texture_ready() const;
    void replace_texture(std::unique_ptr<material::TextureHandle> texture);
    void rebuild_geometry();

    std::unique_ptr<material::TextureHandle> texture_;
    // The "FrameIndex" value texture_ shows, NaN until one is set: a
    // creature animation writes it every step, mostly unchanged.
    double shown_frame_value_ = std::numeric_limits<double>::quiet_NaN();
    // On screen while an animated "Src" loads.
    std::unique_ptr<material::TextureHandle> previous_texture_;
    math::Vector2<float> anchor_{0.5f, 0.5f};
    // Unset while its x is NaN.
    math::Rect<float> fragment_;
    bool absolute_fragment_ = false;
    bool geometry_dirty_ = true;
    bool auto_filter_ = true;
    bool filter_texture_ = false;
    double transparency_ = 0.0;
    double specular_level_ = 0.0;
    math::Vector3<float> color_{1, 1, 1};
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    math::Vector2<float> tile_{1, 1};
    math::Vector2<float> tile_offset_{0, 0};
    RenderSprite record_;
    String atlas_;
    String frame_;
    String src_;
    bool wrap_ = false;
};

} // namespace norv::lib3d::node
