#pragma once
// The state of an image node and its vertex buffer on every device.

#include <cstdint>
#include <memory>

#include "norv/core/basic_string.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/word_tables.h"
#include "norv/math/vector3.h"

namespace norv::lib3d {
class RenderContext;
namespace material {
class TextureSimple;
}
} // namespace norv::lib3d

namespace norv::lib3d::node {

class Node;

// The offset of a picture's left (x) or bottom (y) edge from its origin for
// an Align value.
float align_offset_x(std::int32_t align, float width);
float align_offset_y(std::int32_t align, float height);

class ImageImpl : public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    explicit ImageImpl(Node& owner);
    // Layout and colour of other, and the same picture; not built.
    ImageImpl(Node& owner, const ImageImpl& other);
    ~ImageImpl() override;

    void add_hardware(hard::Hardware* hardware) override;
    void render(hard::Hardware* hardware, RenderContext& context);

    // Replaces the picture at once.
    void set_texture(const String& src);
    // Keeps the old picture on screen until the new one is ready.
    void change_texture(const FilesystemString& src);
    bool is_built() const { return built_; }
    // The rectangle the picture takes in the node's plane, asking for the
    // picture's size; false while it has none.
    bool get_rectangle(float& x0, float& y0, float& x1, float& y1) const;
    material::TextureSimple* get_texture() const { return texture_.get(); }

    // "LEFT" and "TOP": the origin at the picture's left-top corner.
    static constexpr std::int32_t default_align_x = 1;
    static constexpr std::int32_t default_align_y = 3;

    std::int32_t align_x = default_align_x;
    std::int32_t align_y = default_align_y;
    std::int32_t width = -1;
    std::int32_t height = -1;
    double transparency = 0.0;
    math::Vector3<float> color{1, 1, 1};
    bool alpha_test = false;
    float alpha_reference = 1.0f;

private:
    // False while the picture's size is unknown.
    bool picture_ready() const;
    void fill_vb(hard::VertexBuffer& buffer);

    Node& owner_;
    std::unique_ptr<material::TextureSimple> texture_;
    std::unique_ptr<material::TextureSimple> previous_texture_;
    String src_;
    bool built_ = false;
    bool dirty_ = false;
};

} // namespace norv::lib3d::node
