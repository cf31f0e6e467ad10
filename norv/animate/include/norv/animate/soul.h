#pragma once
// Objects advanced once per frame. Every soul lives in one process-wide
// registry, made by Soul::Creator before the first soul and destroyed after
// the last. update_all() steps the live souls in registration order, then
// deletes the souls queued with delete_later(). Joining and leaving either
// list costs constant time, so n souls die in O(n). Main thread only.

#include <cstddef>
#include <limits>

namespace norv::animate {

struct SoulRegistry;

class Soul {
public:
    class Creator {
    public:
        Creator();
        // Deletes the souls still queued; the live ones belong to others.
        ~Creator();
        Creator(const Creator&) = delete;
        Creator& operator=(const Creator&) = delete;
    };

    // Both register at the back of the live list, whatever the source's state.
    Soul();
    Soul(const Soul& other);
    // Registration belongs to the object, not to its value.
    Soul& operator=(const Soul&) { return *this; }
    // Leaves the live list and the deletion queue.
    virtual ~Soul();

    virtual void life(double dt) = 0;

    // An inactive soul keeps existing but is not stepped; activating puts it
    // at the back of the stepping order. Repeating a state changes nothing.
    void set_active(bool active);

    // The queue owns the soul from now on and deletes it at the end of the
    // next update_all(); until then it is still stepped. Queueing a soul
    // again, or null, does nothing.
    static void delete_later(Soul* soul);

    // Steps every live soul by dt, including souls registered during the walk
    // and excluding souls removed during it, then deletes the queued souls.
    static void update_all(double dt);

private:
    friend struct SoulRegistry;

    void enter();

    // The soul's places in the live list and the deletion queue; the largest
    // size_t while it is not there.
    std::size_t live_slot_ = std::numeric_limits<std::size_t>::max();
    std::size_t doomed_slot_ = std::numeric_limits<std::size_t>::max();
};

} // namespace norv::animate
