#pragma once
// The words of a "Joint" element's "Type" and the kinds they stand for. The
// numbers are this table's own labels.

#include "norv/core/enum_name.h"

namespace physics {

enum class JointType {
    revolute = 1,
    prismatic = 2,
    distance = 3,
    pulley = 4,
    mouse = 5,
    gear = 6,
    wheel = 7,
    weld = 8,
    friction = 9,
    rope = 10,
};

// "Revolute", "Prismatic", "Distance", "Pulley", "Mouse", "Gear", "Wheel",
// "Weld", "Friction", "Rope".
extern const norv::EnumName<JointType> joint_type_names[];

} // namespace physics
