#pragma once
// The level-wide settings a level file gives, copied into the level. The
// fields without a default here are always set by the level loader.

#include "norv/math/rect.h"
#include "norv/math/vector2.h"
#include "quobble/kit/ref_pointer.h"

struct LevelParameters {
    static constexpr int DayBackground = 0;
    static constexpr int NightBackground = 1;
    static constexpr int UnderwaterBackground = 2;

    // Shared with the level's decorations, which follow the water.
    RefPointer<float> water_level = RefPointer<float>(new float(-50.0f));
    // World units.
    float water_rise = 0;
    float water_up_time = 0;
    float water_down_time = 0;
    float water_up_transition_time = 0;
    int maximum_shape_count = 30;
    int linear_damping = 0;
    int initial_drop_count = 0;
    int parallel_star_count = 0;
    // Starred monsters to collect to win; 0: never won by collecting.
    int star_goal = 0;
    // Starting mana; 0: the level has no mana.
    int level_energy = 100;
    int mana_maximum = 100;
    // Chances per shot, 0 to 1.
    float bonus_colour_probability = 0;
    float soap_bubble_probability = 0;
    float rock_probability = 0;
    // Turns between fish; -1: no fish.
    float fish_interval = 8;
    bool three_colours = false;
    bool lightning_disabled = false;
    bool achievements_disabled = false;
    // Percent per turn.
    float bonus_colour_growth = 0;
    float rock_growth = 0;
    // World units; a strength of 0 means plain downward gravity.
    norv::math::Vector2<float> gravity_point{0, 0};
    float gravity_point_strength = 0;
    int background = DayBackground;
    float gravity = 10;
    // World units: left, bottom, width, height.
    norv::math::Rect<float> field_rectangle;
    int minimum_chain_length = 2;
    int born_threshold = 5;

    // At every turn end: each chance grows by its growth, then is capped.
    void Grow();
};
