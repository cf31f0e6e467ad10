#pragma once
// Weak pointers that clear themselves. A target keeps an intrusive, doubly
// linked list of the tracking pointers aimed at it; when it dies, every one of
// them becomes empty before its memory goes, so get() never returns a dead
// object. Targets and pointers are made, aimed and destroyed on one thread.

namespace norv {

class TrackingPointer;

class Trackable {
public:
    Trackable() = default;
    // A copy is a new target: the pointers stay aimed at the original.
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable();

    // Aims the pointer at this target (detaching it from any other first).
    void attach(TrackingPointer& pointer);

private:
    friend class TrackingPointer;

    void link(TrackingPointer& pointer);

    TrackingPointer* first_ = nullptr;
};

class TrackingPointer {
public:
    TrackingPointer() = default;
    explicit TrackingPointer(Trackable* target) { assign(target); }
    // The copy aims at the same target and joins its list.
    TrackingPointer(const TrackingPointer& other) { assign(other.target_); }
    TrackingPointer& operator=(const TrackingPointer& other);
    virtual ~TrackingPointer() { detach(); }

    // Empties the pointer. The target's destructor calls it for every pointer
    // still aimed at it; an override must call this one, which unlinks.
    virtual void reset();

    // Null leaves the pointer empty.
    void assign(Trackable* target);
    Trackable* get() const { return target_; }
    void detach();

private:
    friend class Trackable;

    // Invariant: back_ is non-null exactly while target_ is, and *back_ == this.
    TrackingPointer* next_ = nullptr;
    TrackingPointer** back_ = nullptr;
    Trackable* target_ = nullptr;
};

} // namespace norv
