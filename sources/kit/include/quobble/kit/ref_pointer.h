#pragma once
// A shared pointer whose counts live in one table for the whole program,
// keyed by the object's address: every RefPointer to an object adds one, and
// the last one to let go deletes it. Values the level loader, the level and
// its decorations share (the water level) are held this way. Main thread
// only.

namespace ref_pointer_counts {

// One more holder of the object; an object the table does not know yet
// counts from 0.
void Acquire(const void* object);
// One holder fewer; true when none is left. The table keeps the entry.
bool Release(const void* object);

} // namespace ref_pointer_counts

template <class T>
class RefPointer {
public:
    RefPointer() = default;
    explicit RefPointer(T* pointer) : pointer_(pointer) { Acquire(); }
    RefPointer(const RefPointer& other) : pointer_(other.pointer_) { Acquire(); }
    // Takes the other's object, then lets go of the one held before, so
    // assigning a pointer to itself keeps the object.
    RefPointer& operator=(const RefPointer& other)
    {
        T* const previous = pointer_;
        pointer_ = other.pointer_;
        Acquire();
        Release(previous);
        return *this;
    }
    RefPointer& operator=(T* pointer) { return *this = RefPointer(pointer); }
    ~RefPointer() { Release(pointer_); }

    T* get() const { return pointer_; }
    T& operator*() const { return *pointer_; }
    T* operator->() const { return pointer_; }

private:
    void Acquire() const
    {
        if (pointer_ != nullptr)
            ref_pointer_counts::Acquire(pointer_);
    }

    static void Release(T* pointer)
    {
        if (pointer != nullptr && ref_pointer_counts::Release(pointer))
            delete pointer;
    }

    T* pointer_ = nullptr;
};
