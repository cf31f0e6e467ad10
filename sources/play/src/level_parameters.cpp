/*
 * Adds a hundredth of each growth value to its probability per call and caps both results at 0.2.
 */
#include "quobble/play/level_parameters.h"

#include <algorithm>

namespace {

constexpr float maximum_growing_probability = 0.2f;

} // namespace

void LevelParameters::Grow()
{
    bonus_colour_probability =
        std::min(bonus_colour_probability + bonus_colour_growth / 100, maximum_growing_probability);
    rock_probability = std::min(rock_probability + rock_growth / 100, maximum_growing_probability);
}
