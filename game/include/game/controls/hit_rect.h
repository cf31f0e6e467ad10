#pragma once
// A control's hit rectangle. A fresh one holds NaN edges, so it contains no
// point.

#include <limits>

namespace game::controls {

struct HitRect {
    float left = std::numeric_limits<float>::quiet_NaN();
    float top = std::numeric_limits<float>::quiet_NaN();
    float right = std::numeric_limits<float>::quiet_NaN();
    float bottom = std::numeric_limits<float>::quiet_NaN();
    bool live = true;

    // The larger of a and b becomes the top; left and right stay as given,
    // so a negative width contains nothing.
    void Set(float new_left, float a, float new_right, float b)
    {
        left = new_left;
        right = new_right;
        top = a > b ? a : b;
        bottom = a > b ? b : a;
    }
    // (x, y, width, height) as left x, top y + height, right x + width, bottom y.
    void SetFromRect(float x, float y, float width, float height) { Set(x, y + height, x + width, y); }
    // Every edge inclusive.
    bool Contains(float x, float y) const { return left <= x && x <= right && bottom <= y && y <= top; }
};

} // namespace game::controls
