#pragma once
// A face at a size with its fill colour, outline and drop shadow.

#include <memory>

#include "truetext/color.h"
#include "truetext/face.h"

namespace TrueText {

struct OutlineSettings {
    bool enabled = false;
    float width = 1.0f; // pixels on each side of the contour
    Color color{255, 255, 255, 255};

    void set_enabled(bool on) { enabled = on; }
    void set(float new_width, const Color& new_color)
    {
        width = new_width;
        color = new_color;
    }
};

struct ShadowSettings {
    bool enabled = false;
    int offset_x = 0;
    int offset_y = 0;
    Color color{127, 0, 0, 0};

    void set_enabled(bool on) { enabled = on; }
    void set(int x, int y, const Color& new_color)
    {
        offset_x = x;
        offset_y = y;
        color = new_color;
    }
};

class FontImpl {
public:
    // Size 10, white, no outline, no shadow; applies the size.
    explicit FontImpl(const Face& face);
    // The same size, colour and face with copies of both settings.
    FontImpl(const FontImpl& source);
    FontImpl& operator=(const FontImpl&) = delete;

    float get_size() const { return size_; }
    void set_size(float size);
    // The size's largest advance in pixels.
    float get_max_advance() const;
    // Looks the size up again; the cache may have dropped it since. Throws
    // TrueText::Error.
    void apply_size() const;

    const Color& get_color() const { return color_; }
    void set_color(const Color& color) { color_ = color; }
    const Face& get_face() const { return face_; }
    FaceEntry* get_face_id() const { return face_.get_id(); }
    OutlineSettings& outline() { return *outline_; }
    const OutlineSettings& outline() const { return *outline_; }
    ShadowSettings& shadow() { return *shadow_; }
    const ShadowSettings& shadow() const { return *shadow_; }

private:
    float size_ = 10.0f;
    Color color_;
    Face face_;
    std::unique_ptr<OutlineSettings> outline_;
    std::unique_ptr<ShadowSettings> shadow_;
};

// A shared handle: copies share the font; copy() makes a separate one. A
// default-made handle holds no font.
class Font {
public:
    Font() = default;
    explicit Font(const Face& face);

    Font copy() const;
    explicit operator bool() const { return impl_ != nullptr; }

    float get_size() const { return impl_->get_size(); }
    void set_size(float size) const { impl_->set_size(size); }
    float get_max_advance() const { return impl_->get_max_advance(); }
    const Color& get_color() const { return impl_->get_color(); }
    void set_color(const Color& color) const { impl_->set_color(color); }
    OutlineSettings& outline() const { return impl_->outline(); }
    ShadowSettings& shadow() const { return impl_->shadow(); }
    FaceEntry* get_face_id() const { return impl_->get_face_id(); }
    FontImpl& impl() const { return *impl_; }

private:
    explicit Font(std::shared_ptr<FontImpl> impl) : impl_(std::move(impl)) {}

    std::shared_ptr<FontImpl> impl_;
};

} // namespace TrueText
