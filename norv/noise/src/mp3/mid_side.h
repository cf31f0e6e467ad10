#pragma once
// Mid/side to left/right over a range of lines.

#include <numbers>

namespace norv::noise::mp3 {

inline void mid_side(float* first, float* second, int start, int stop) {
    constexpr float root_half = float(std::numbers::sqrt2 / 2);
    for (int line = start; line < stop; ++line) {
        const float mid = first[line];
        const float side = second[line];
        first[line] = (mid + side) * root_half;
        second[line] = (mid - side) * root_half;
    }
}

} // namespace norv::noise::mp3
