#pragma once
// The words of the node types' XML attributes and their values.

#include <cstdint>

#include "norv/core/enum_name.h"

namespace norv::lib3d::node {

// Text lines: "LEFT" 0, "CENTER" 1, "RIGHT" 2.
extern const EnumName<std::int32_t> Alignment[];
// Where a picture hangs from its origin: "CENTER" 0, "LEFT" 1, "RIGHT" 2,
// "TOP" 3, "BOTTOM" 4.
extern const EnumName<std::int32_t> Align[];
// "LEFT" 0, "RIGHT" 1, "UP" 2, "DOWN" 3.
extern const EnumName<std::int32_t> GradientDirection[];
// Each value with and without the "VA_" prefix: top 0, middle 1, bottom of
// the baseline 2, bottom of the block 3.
extern const EnumName<std::int32_t> VerticalAlignment[];
// Each value with and without the "LR_" prefix: default 0, Japanese 1.
extern const EnumName<std::int32_t> LayoutRules[];
// "POINT" 0, "DIRECTIONAL" 1, "AMBIENT" 2, "SPOT" 3.
extern const EnumName<std::int32_t> LightType[];
// "CONSTANT" 0, "LINEAR" 1, "QUADRATIC" 2.
extern const EnumName<std::int32_t> LightAttenuation[];

} // namespace norv::lib3d::node
