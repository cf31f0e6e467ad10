/*
 * Links all pointers to an object into a list running through the pointers themselves, so the
 * object's destructor can clear them. back_ holds the address of whatever points at a node, first_
 * or the previous next_, so unlinking needs no search.
 */
#include "norv/core/trackable.h"

namespace norv {

Trackable::~Trackable()
{
    // Each reset unlinks the head and so moves first_ on.
    while (first_ != nullptr)
        first_->reset();
}

void Trackable::attach(TrackingPointer& pointer)
{
    pointer.assign(this);
}

void Trackable::link(TrackingPointer& pointer)
{
    pointer.next_ = first_;
    if (first_ != nullptr)
        first_->back_ = &pointer.next_;
    pointer.back_ = &first_;
    first_ = &pointer;
}

TrackingPointer& TrackingPointer::operator=(const TrackingPointer& other)
{
    if (other.target_ != target_)
        assign(other.target_);
    return *this;
}

void TrackingPointer::reset()
{
    detach();
}

void TrackingPointer::assign(Trackable* target)
{
    // Has to come first: link overwrites next_ and back_, which the old list still needs.
    detach();
    if (target != nullptr) {
        target_ = target;
        target->link(*this);
    }
}

void TrackingPointer::detach()
{
    if (back_ == nullptr)
        return;
    *back_ = next_;
    if (next_ != nullptr)
        next_->back_ = back_;
    next_ = nullptr;
    back_ = nullptr;
    target_ = nullptr;
}

} // namespace norv
