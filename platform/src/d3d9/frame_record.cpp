#include "d3d9/frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace norv::platform::d3d9 {
namespace {

static_assert(sizeof(FrameRecord::Head) == sizeof(TextureKey) * 8 + 14 * 4, "the head has no padding");
static_assert(sizeof(DrawState) == 160 * 4 + 8 * 8 * 4 + 8 * 33 * 4 + 11 * sizeof(Matrix) + 8 * sizeof(Light) + 8 +
                                       sizeof(Material) + sizeof(Viewport) + 2 * 4,
              "the state has no padding");

// Rectangles closer than this are drawn as one: a scissor less costs more
// than the few pixels between them.
constexpr int near_gap = 8;
// Beyond the rounding outwards: the driver's arithmetic is not ours.
constexpr double spare_pixels = 1;

// Row vectors: a * b applies a first.
Matrix multiply(const Matrix& a, const Matrix& b)
{
    Matrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            result.m[row * 4 + column] = sum;
        }
    }
    return result;
}

int to_pixel(double value)
{
    return static_cast<int>(std::clamp(value, -1e6, 1e6));
}

// Pixels from the lowest to the highest point, rounded outwards, with a
// margin and a pixel to spare.
PixelRect outward(double low_x, double low_y, double high_x, double high_y, double margin)
{
    const double spare = spare_pixels + margin;
    return {to_pixel(std::floor(low_x - spare)), to_pixel(std::floor(low_y - spare)),
            to_pixel(std::ceil(high_x + spare)) + 1, to_pixel(std::ceil(high_y + spare)) + 1};
}

// The lowest x, y, z and then the highest of the vertices' positions; none
// where one is not finite.
std::optional<std::array<float, 6>> vertex_box(const std::uint8_t* bytes, std::size_t count, std::uint32_t stride)
{
    std::array<float, 6> box{};
    std::memcpy(box.data(), bytes, 3 * sizeof(float));
    std::memcpy(box.data() + 3, bytes, 3 * sizeof(float));
    for (std::size_t vertex = 1; vertex < count; ++vertex) {
        float p[3];
        std::memcpy(p, bytes + vertex * stride, sizeof p);
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = std::min(box[axis], p[axis]);
            box[axis + 3] = std::max(box[axis + 3], p[axis]);
        }
    }
    for (float value : box) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return box;
}

// The union of the rectangles as rectangles that do not overlap: bands
// between the edges' rows, each cut where the union is not, and a piece
// going on down while the band below has the same span.
std::vector<PixelRect> cover_union(const std::vector<PixelRect>& rects)
{
    std::vector<int> rows;
    for (const PixelRect& rect : rects) {
        rows.push_back(rect.y0);
        rows.push_back(rect.y1);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<PixelRect> cover;
    std::vector<PixelRect> open;
    // Kept from band to band with their room: a frame has dozens of bands.
    std::vector<std::pair<int, int>> spans;
    std::vector<PixelRect> band;
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        const int top = rows[k];
        const int bottom = rows[k + 1];
        spans.clear();
        band.clear();
        for (const PixelRect& rect : rects) {
            if (rect.y0 <= top && bottom <= rect.y1)
                spans.emplace_back(rect.x0, rect.x1);
        }
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 0; i < spans.size();) {
            const int x0 = spans[i].first;
            int x1 = spans[i].second;
            for (++i; i < spans.size() && spans[i].first <= x1; ++i)
                x1 = std::max(x1, spans[i].second);
            const auto above = std::find_if(open.begin(), open.end(), [&](const PixelRect& piece) {
                return piece.x0 == x0 && piece.x1 == x1 && piece.y1 == top;
            });
            if (above != open.end()) {
                band.push_back({x0, above->y0, x1, bottom});
                open.erase(above);
            } else {
                band.push_back({x0, top, x1, bottom});
            }
        }
        cover.insert(cover.end(), open.begin(), open.end());
        open.swap(band);
    }
    cover.insert(cover.end(), open.begin(), open.end());
    return cover;
}

// Joins rectangles that overlap or nearly touch until none do.
void join_near(std::vector<PixelRect>& rects)
{
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            const PixelRect near{rects[i].x0 - near_gap, rects[i].y0 - near_gap, rects[i].x1 + near_gap,
                                 rects[i].y1 + near_gap};
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
                if (near.meets(rects[j])) {
                    rects[i] = rects[i].bounds(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
}

} // namespace

PixelRect PixelRect::intersection(const PixelRect& other) const
{
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
}

PixelRect PixelRect::bounds(const PixelRect& other) const
{
    if (empty())
        return other;
    if (other.empty())
        return *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

bool FrameRecord::same_as(const FrameRecord& other) const
{
    return std::memcmp(&head, &other.head, sizeof head) == 0 && std::memcmp(&state, &other.state, sizeof state) == 0 &&
           vertices == other.vertices && indices == other.indices;
}

PixelRect viewport_rect(const Viewport& viewport, const PixelRect& target)
{
    const PixelRect rect{to_pixel(viewport.x), to_pixel(viewport.y), to_pixel(static_cast<double>(viewport.x) + viewport.width),
                         to_pixel(static_cast<double>(viewport.y) + viewport.height)};
    return rect.intersection(target);
}

PixelRect draw_rect(const FrameRecord& record, const PixelRect& target)
{
    const FrameRecord::Head& head = record.head;
    const DrawState& state = record.state;
    const PixelRect bound = head.points ? target : viewport_rect(state.viewport, target);
    const std::uint32_t stride = head.stride;
    if (stride < 12)
        return bound;
    const std::size_t vertices = record.vertices.size() / stride;
    const Matrix m = multiply(multiply(state.world, state.view), state.projection);
    // As the device hands OpenGL the viewport: half a pixel over, rows down.
    const double width = std::max<std::uint32_t>(state.viewport.width, 1);
    const double height = std::max<std::uint32_t>(state.viewport.height, 1);
    double low_x = std::numeric_limits<double>::infinity();
    double low_y = low_x;
    double high_x = -low_x;
    double high_y = -low_x;
    auto add_point = [&](const float p[3]) {
        double clip[4];
        for (int column = 0; column < 4; ++column)
            clip[column] = double{p[0]} * m.m[column] + double{p[1]} * m.m[4 + column] +
                           double{p[2]} * m.m[8 + column] + m.m[12 + column];
        // Near or behind the eye the projection is unbounded.
        if (!(clip[3] > 1e-6))
            return false;
        const double x = state.viewport.x + (clip[0] / clip[3] + 1 / width + 1) * width / 2;
        const double y = state.viewport.y + (1 / height - clip[1] / clip[3] + 1) * height / 2;
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        low_x = std::min(low_x, x);
        high_x = std::max(high_x, x);
        low_y = std::min(low_y, y);
        high_y = std::max(high_y, y);
        return true;
    };
    auto add = [&](std::size_t vertex) {
        if (vertex >= vertices)
            return false;
        float p[3];
        std::memcpy(p, record.vertices.data() + vertex * stride, sizeof p);
        return add_point(p);
    };
    // A big draw is bounded by the corners of its vertices' box: the box
    // lies wholly before the eye when its corners do, so their picture
    // holds every vertex's.
    const std::size_t boxed = head.kind == FrameRecord::indexed ? vertices : head.count;
    if (!head.points && boxed > 8 && boxed <= vertices) {
        const std::optional<std::array<float, 6>> box = vertex_box(record.vertices.data(), boxed, stride);
        bool bounded = box.has_value();
        for (int corner = 0; corner < 8 && bounded; ++corner) {
            const float p[3] = {(*box)[(corner & 1) * 3], (*box)[(corner >> 1 & 1) * 3 + 1],
                                (*box)[(corner >> 2 & 1) * 3 + 2]};
            bounded = add_point(p);
        }
        if (bounded)
            return outward(low_x, low_y, high_x, high_y, 0).intersection(bound);
        low_x = low_y = std::numeric_limits<double>::infinity();
        high_x = high_y = -low_x;
    }
    if (head.kind == FrameRecord::indexed) {
        for (std::uint32_t i = 0; i < head.count; ++i) {
            std::uint32_t index = 0;
            std::memcpy(&index, record.indices.data() + std::size_t{i} * head.index_size, head.index_size);
            if (!add(index))
                return bound;
        }
    } else {
        for (std::size_t vertex = 0; vertex < head.count; ++vertex) {
            if (!add(vertex))
                return bound;
        }
    }
    if (!(low_x <= high_x))
        return {};
    const double size = head.points ? std::max(state.point_size, 1.0f) / 2 : 0;
    return outward(low_x, low_y, high_x, high_y, size).intersection(bound);
}

std::vector<PixelRect> merge_rects(std::vector<PixelRect> rects, std::size_t max_rects)
{
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.empty(); }),
                rects.end());
    max_rects = std::max<std::size_t>(max_rects, 1);
    std::vector<PixelRect> cover = cover_union(rects);
    if (cover.size() <= max_rects)
        return cover;
    // A pair joined may come to overlap a third, which is then joined too.
    for (join_near(rects); rects.size() > max_rects; join_near(rects)) {
        std::size_t best_i = 0;
        std::size_t best_j = 1;
        std::int64_t best_growth = std::numeric_limits<std::int64_t>::max();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const std::int64_t growth = rects[i].bounds(rects[j]).area() - rects[i].area() - rects[j].area();
                if (growth < best_growth) {
                    best_growth = growth;
                    best_i = i;
                    best_j = j;
                }
            }
        }
        rects[best_i] = rects[best_i].bounds(rects[best_j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best_j));
    }
    return rects;
}

void FrameRecords::add(FrameRecord record)
{
    if (holding_) {
        for (const TextureKey& key : record.head.textures) {
            if (key.id != 0 && !waits_for(key.id))
                waiting_textures_.push_back(key.id);
        }
    }
    now_.push_back(std::move(record));
}

bool FrameRecords::waits_for(std::uint64_t texture) const
{
    return holding_ && std::find(waiting_textures_.begin(), waiting_textures_.end(), texture) !=
                           waiting_textures_.end();
}

std::vector<PixelRect> FrameRecords::release(std::size_t max_rects)
{
    // Nothing recorded yet: the back buffer shows the frame so far as it is.
    if (!holding_ || now_.empty())
        return {};
    holding_ = false;
    waiting_textures_.clear();
    // Clears of colour and depth: what they cover the frame decides alone.
    std::vector<PixelRect> decided;
    for (const FrameRecord& record : now_) {
        const std::uint32_t both = clear_target | clear_zbuffer;
        if (record.head.kind == FrameRecord::clear && (record.head.clear_flags & both) == both)
            decided.push_back(record.rect);
    }
    std::vector<PixelRect> damage;
    for (std::size_t i = 0; i < now_.size(); ++i) {
        const PixelRect& rect = now_[i].rect;
        const bool same = i < last_.size() && now_[i].same_as(last_[i]);
        if (i < last_.size() && !same)
            damage.push_back(last_[i].rect);
        const bool decided_here = std::any_of(decided.begin(), decided.end(),
                                              [&](const PixelRect& clear) { return clear.contains(rect); });
        if (!same || !decided_here)
            damage.push_back(rect);
    }
    // What only the last frame drew is in the back buffer still.
    for (std::size_t i = now_.size(); i < last_.size(); ++i)
        damage.push_back(last_[i].rect);
    return merge_rects(std::move(damage), max_rects);
}

void FrameRecords::finish_frame()
{
    // The vector the last frame held keeps its room for the next frame's
    // records, so a frame's records are not moved again as it grows.
    std::swap(last_, now_);
    // As many spares as a frame takes, so that their room stays bounded.
    for (FrameRecord& record : now_) {
        if (spares_.size() >= last_.size())
            break;
        spares_.push_back(std::move(record));
    }
    now_.clear();
    for (FrameRecord& record : last_)
        record.textures = {};
    waiting_textures_.clear();
    holding_ = true;
}

FrameRecord FrameRecords::spare()
{
    if (spares_.empty())
        return {};
    FrameRecord record = std::move(spares_.back());
    spares_.pop_back();
    record.head = {};
    record.rect = {};
    record.vertices.clear();
    record.indices.clear();
    return record;
}

void FrameRecords::forget()
{
    last_.clear();
}

} // namespace norv::platform::d3d9
