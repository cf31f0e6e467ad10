/*
 * Pairs the names of joint types with their JointType values.
 */
#include "physics/joint_type.h"

namespace physics {

// The empty entry closes the table, so new types go above it.
const norv::EnumName<JointType> joint_type_names[] = {
    {"Revolute", JointType::revolute},
    {"Prismatic", JointType::prismatic},
    {"Distance", JointType::distance},
    {"Pulley", JointType::pulley},
    {"Mouse", JointType::mouse},
    {"Gear", JointType::gear},
    {"Wheel", JointType::wheel},
    {"Weld", JointType::weld},
    {"Friction", JointType::friction},
    {"Rope", JointType::rope},
    {},
};

} // namespace physics
