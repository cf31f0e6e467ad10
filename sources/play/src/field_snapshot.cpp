/*
 * Remembers which shapes were on the field, in what order and where, along with the caller's
 * marks, so that later work can be skipped while nothing has changed. Take stores the state;
 * SameShapes and SamePlaces compare with it, the second with positions too.
 */
#include "quobble/play/field_snapshot.h"

#include "quobble/play/shape.h"

void FieldSnapshot::Take(const std::list<Shape*>& shapes, const Marks& marks)
{
    shapes_.clear();
    for (const Shape* shape : shapes)
        shapes_.push_back({shape, shape->GetPixelPosition().x, shape->GetPixelPosition().y});
    marks_ = marks;
    taken_ = true;
}

bool FieldSnapshot::SameShapes(const std::list<Shape*>& shapes, const Marks& marks) const
{
    return Matches(shapes, marks, false);
}

bool FieldSnapshot::SamePlaces(const std::list<Shape*>& shapes, const Marks& marks) const
{
    return Matches(shapes, marks, true);
}

bool FieldSnapshot::Matches(const std::list<Shape*>& shapes, const Marks& marks, bool places) const
{
    // The equal sizes let the walk below advance entry without a test for the end.
    if (!taken_ || !(marks == marks_) || shapes.size() != shapes_.size())
        return false;
    auto entry = shapes_.begin();
    for (const Shape* shape : shapes) {
        // Compared by address only, so an entry may outlive its shape.
        if (shape != entry->shape)
            return false;
        // A position that is no number matches nothing, itself included.
        const norv::math::Vector2<float>& at = shape->GetPixelPosition();
        if (places && !(at.x == entry->x && at.y == entry->y))
            return false;
        ++entry;
    }
    return true;
}
