#pragma once
// The field as one of the level's passes last saw it: the shapes in list
// order with their places, and marks of what else the passes read. A pass
// run again on a field that still matches would change nothing.

#include <cstdint>
#include <list>
#include <vector>

class LinksManager;
class Shape;

class FieldSnapshot {
public:
    // What the passes read besides the shapes: the links they ask and how
    // often those changed, how many shapes the level took in (a new shape
    // may have a dead one's address) and the shortest chain to collect.
    struct Marks {
        const LinksManager* links = nullptr;
        std::uint64_t link_changes = 0;
        std::uint64_t shapes_added = 0;
        int minimum_chain_length = 0;
        bool operator==(const Marks&) const = default;
    };

    void Take(const std::list<Shape*>& shapes, const Marks& marks);
    // Nothing matches until the next Take.
    void Clear() { taken_ = false; }
    // The same shapes in the same order under the same marks.
    bool SameShapes(const std::list<Shape*>& shapes, const Marks& marks) const;
    // That, with every shape at the same pixel position.
    bool SamePlaces(const std::list<Shape*>& shapes, const Marks& marks) const;

private:
    struct Entry {
        const Shape* shape;
        float x;
        float y;
    };

    bool Matches(const std::list<Shape*>& shapes, const Marks& marks, bool places) const;

    std::vector<Entry> shapes_;
    Marks marks_;
    bool taken_ = false;
};
