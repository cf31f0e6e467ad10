#pragma once

namespace norv::math {

// Origin and size, in this order, as XML attributes and layouts give them.
template <class T>
struct Rect {
    T x{};
    T y{};
    T width{};
    T height{};
};

} // namespace norv::math
