#pragma once
// Finds the controls of a collection under a point: enabled controls whose
// node (when bound) is visible, of the highest layer present, whose
// rectangle holds the point with every edge inclusive.

#include <vector>

namespace game::controls {
class Control;
class ControlCollection;
class ControlImpl;
struct HitRect;
} // namespace game::controls

namespace game::input {

class HitTestingControlCollection {
public:
    HitTestingControlCollection();
    ~HitTestingControlCollection();
    HitTestingControlCollection(const HitTestingControlCollection&) = delete;
    HitTestingControlCollection& operator=(const HitTestingControlCollection&) = delete;

    // Follows the collection's added and removed controls; null detaches.
    void Attach(controls::ControlCollection* collection);

    // The hits in the order the controls were added, into result.
    void HitTest(double x, double y, std::vector<controls::Control*>& result);

private:
    struct Region {
        double left;
        double top;
        double right;
        double bottom;
        bool live;
    };
    // The implementation and its rectangle live as long as the control.
    struct Entry {
        controls::Control* control;
        controls::ControlImpl* impl;
        const controls::HitRect* rect;
        Region region;
    };

    void Detach();
    void Register(controls::Control* control);

    controls::ControlCollection* collection_ = nullptr;
    int added_connection_ = -1;
    int removed_connection_ = -1;
    std::vector<Entry> entries_;
};

} // namespace game::input
