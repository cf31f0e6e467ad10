#pragma once
// How a Text node lays out its text: owned by the node, read by its text
// implementation whenever that rebuilds.

#include <cstdint>

#include "norv/core/basic_string.h"

namespace norv::lib3d::node {

struct TextLayoutParams {
    enum Alignment : std::int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };
    enum VerticalAlignment : std::int32_t { TOP = 0, MIDDLE = 1, BOTTOM_BASELINE = 2, BOTTOM_BLOCK = 3 };
    enum LayoutRules : std::int32_t { DEFAULT_RULES = 0, JAPANESE_RULES = 1 };

    std::int32_t alignment = LEFT;
    std::int32_t vertical_alignment = BOTTOM_BASELINE;
    WString text;
    bool normalize = true;
    // Pixels; -1: no limit.
    std::int32_t max_width = -1;
    std::int32_t layout_rules = DEFAULT_RULES;
};

} // namespace norv::lib3d::node
