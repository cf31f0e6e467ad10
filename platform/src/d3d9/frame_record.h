#pragma once
// A frame's draws and clears into the back buffer, held back so that only
// where the frame differs from the last one is drawn again. Each record
// keeps what decides its pixels, compared byte for byte with the record at
// the same place in the last frame, and the window rectangle it may touch.
// A pixel outside every rectangle of a differing record meets the same
// draws as last time, and a clear of colour and depth in the frame makes
// it the same value: the back buffer already holds it.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d9.h"

namespace norv::platform::d3d9 {

// The device's state a draw's pixels depend on, besides its vertices and
// textures. Every field is 4 bytes or a whole array of bytes: no padding,
// so two states compare as bytes.
struct DrawState {
    std::array<std::uint32_t, 160> render_states{};
    std::array<std::array<std::uint32_t, 8>, 8> sampler_states{};
    std::array<std::array<std::uint32_t, 33>, 8> stage_states{};
    std::array<Matrix, 8> texture_matrices{};
    Matrix world = Matrix::identity();
    Matrix view = Matrix::identity();
    Matrix projection = Matrix::identity();
    std::array<Light, 8> lights{};
    std::array<bool, 8> light_enabled{};
    Material material;
    Viewport viewport;
    std::uint32_t fvf = 0;
    // OpenGL's, kept from the last draw of points that gave one.
    float point_size = 1;
};

// A texture as a draw saw it: its object (numbered, never reused) and the
// version of its content.
struct TextureKey {
    std::uint64_t id = 0;
    std::uint64_t version = 0;
};

// Pixels [x0, x1) x [y0, y1) of a target, rows counted from the top.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
    bool meets(const PixelRect& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool contains(const PixelRect& other) const
    {
        return x0 <= other.x0 && y0 <= other.y0 && other.x1 <= x1 && other.y1 <= y1;
    }
    PixelRect intersection(const PixelRect& other) const;
    // The smallest rectangle holding both.
    PixelRect bounds(const PixelRect& other) const;
};

struct FrameRecord {
    enum Kind : std::uint32_t { clear, arrays, indexed };
    // What is compared besides the state and the copied bytes. No padding.
    struct Head {
        // Of the stages up to the first disabled one; zero past it.
        std::array<TextureKey, 8> textures{};
        std::uint32_t kind = clear;
        std::uint32_t points = 0;
        // Vertices of an array draw, indices of an indexed one.
        std::uint32_t count = 0;
        std::uint32_t stride = 0;
        std::uint32_t index_size = 0;
        // The range the indices name, counted in the copied vertices.
        std::uint32_t min_index = 0;
        std::uint32_t vertex_count = 0;
        // Vertices given from user memory; 0 for a draw from a buffer.
        std::uint32_t user_vertices = 0;
        std::uint32_t blending = 0;
        std::uint32_t depth_at_far = 0;
        std::uint32_t clear_flags = 0;
        std::uint32_t clear_colour = 0;
        float clear_z = 0;
        std::uint32_t clear_stencil = 0;
    };

    Head head;
    // A clear's holds only its viewport.
    DrawState state;
    std::vector<std::uint8_t> vertices;
    std::vector<std::uint8_t> indices;
    // Kept while the record may still be drawn.
    std::array<std::shared_ptr<BaseTexture>, 8> textures;
    PixelRect rect;

    bool same_as(const FrameRecord& other) const;
};

// The viewport as pixels, within the target.
PixelRect viewport_rect(const Viewport& viewport, const PixelRect& target);

// Where a draw record may write: its vertices through the matrices and the
// viewport, rounded outwards with a pixel to spare, points widened by their
// size; within the viewport, or for points (whose centre alone is clipped)
// the target. The whole of that for a vertex on or behind the eye, or any
// position that cannot be bounded.
PixelRect draw_rect(const FrameRecord& record, const PixelRect& target);

// At most max_rects rectangles, none overlapping another, covering every
// one given: their union itself, cut into bands, where that takes no more;
// else those that overlap or nearly touch are joined, then the pairs that
// grow least when joined. A pixel in two would be drawn twice, and a frame
// that blends over the last one's picture would blend it twice.
std::vector<PixelRect> merge_rects(std::vector<PixelRect> rects, std::size_t max_rects);

// The frame's records, and the last frame's to compare them with.
class FrameRecords {
public:
    const std::vector<FrameRecord>& records() const { return now_; }
    // The frame's records wait to be drawn until their pixels are needed;
    // after that the rest of the frame is drawn as it comes.
    bool holding() const { return holding_; }
    void add(FrameRecord record);
    // A record to fill, with the room of one the frame before last held:
    // its bytes are copied in without asking for memory again.
    FrameRecord spare();
    // A waiting record reads the texture.
    bool waits_for(std::uint64_t texture) const;
    // Where the waiting records must be drawn (each record only where it
    // meets them) for the back buffer to show them; ends the waiting.
    std::vector<PixelRect> release(std::size_t max_rects);
    // The frame is shown: its records are the next frame's to compare with.
    void finish_frame();
    // The back buffer's pixels no longer follow from the last frame's
    // records: the next release draws every record wherever it writes.
    void forget();

private:
    std::vector<FrameRecord> now_;
    std::vector<FrameRecord> last_;
    std::vector<FrameRecord> spares_;
    std::vector<std::uint64_t> waiting_textures_;
    bool holding_ = true;
};

} // namespace norv::platform::d3d9
