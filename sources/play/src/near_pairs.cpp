/*
 * Finds the pairs of shapes at most a given distance apart without comparing every shape with
 * every other. Shapes are sorted into square cells as wide as that distance, so a partner can only
 * be in the same cell or one of the eight around it. Each pair comes out once, with the shape
 * earlier in the list first, and the pairs follow the order of the list.
 */
#include "quobble/play/near_pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "quobble/play/shape.h"

namespace {

struct Entry {
    Shape* shape;
    float x;
    float y;
    std::int64_t column;
    std::int64_t row;
};

// Far positions clamp, which only puts far shapes into shared cells.
std::int64_t Cell(float coordinate, float size)
{
    // The limit also keeps the conversion to an integer, and the steps to neighbouring cells,
    // within range.
    constexpr double limit = 1e9;
    return static_cast<std::int64_t>(std::clamp(std::floor(double{coordinate} / size), -limit, limit));
}

struct Placed {
    std::int64_t column;
    std::int64_t row;
    std::size_t index;
    bool operator<(const Placed& other) const
    {
        // Column, then row, then index: this order makes the cells of one column a single run for
        // the search below.
        return column != other.column ? column < other.column
                                      : row != other.row ? row < other.row : index < other.index;
    }
};

} // namespace

std::vector<std::pair<Shape*, Shape*>> NearPairs(const std::list<Shape*>& shapes, float distance)
{
    std::vector<std::pair<Shape*, Shape*>> pairs;
    // Written as a negation so that a NaN distance is turned away along with zero and negative
    // ones.
    if (!(distance > 0))
        return pairs;
    std::vector<Entry> entries;
    entries.reserve(shapes.size());
    // Every placed shape by its cell, then its place in the list.
    std::vector<Placed> grid;
    grid.reserve(shapes.size());
    for (Shape* shape : shapes) {
        const float x = shape->GetPixelPosition().x;
        const float y = shape->GetPixelPosition().y;
        const bool placed = std::isfinite(x) && std::isfinite(y);
        const std::int64_t column = placed ? Cell(x, distance) : 0;
        const std::int64_t row = placed ? Cell(y, distance) : 0;
        if (placed)
            grid.push_back({column, row, entries.size()});
        // Shapes without a finite position stay in entries, so that an index still matches the
        // place in the list, but they never enter the grid.
        entries.push_back({shape, x, y, column, row});
    }
    std::sort(grid.begin(), grid.end());

    const float reach_squared = distance * distance;
    std::vector<std::size_t> near;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        if (!std::isfinite(entry.x) || !std::isfinite(entry.y))
            continue;
        near.clear();
        // With distance 10, shapes at x 9 and x 18 lie in columns 0 and 1, so one column to each
        // side is enough.
        for (std::int64_t column = entry.column - 1; column <= entry.column + 1; ++column) {
            // The three cells of a column lie side by side in the grid; only
            // shapes later in the list are wanted.
            auto cell = std::lower_bound(grid.begin(), grid.end(), Placed{column, entry.row - 1, index + 1});
            for (; cell != grid.end() && cell->column == column && cell->row <= entry.row + 1; ++cell) {
                // The search skips earlier shapes only in the first of the three cells; the other
                // two need this test.
                if (cell->index <= index)
                    continue;
                const float dx = entries[cell->index].x - entry.x;
                const float dy = entries[cell->index].y - entry.y;
                // Compares squares to spare the root; a pair exactly at the distance counts.
                if (dx * dx + dy * dy <= reach_squared)
                    near.push_back(cell->index);
            }
        }
        // The cells deliver partners column by column; sorting brings back the order of the list.
        std::sort(near.begin(), near.end());
        for (std::size_t other : near)
            pairs.emplace_back(entry.shape, entries[other].shape);
    }
    return pairs;
}
