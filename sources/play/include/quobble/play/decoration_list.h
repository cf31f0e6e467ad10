#pragma once
// A level file's scenery as the loader reads it: the background type, a share
// of the water level, and the decoration records of both decoration layers in
// file order.

#include <vector>

#include "norv/core/basic_string.h"
#include "quobble/kit/ref_pointer.h"
#include "quobble/play/level_parameters.h"

struct DecorationRecord {
    float x;
    float y;
    float scale_x;
    float scale_y;
    // Turned the other way than the editor shows it.
    float rotation;
    norv::String asset_name;
};

struct DecorationList {
    int background = LevelParameters::DayBackground;
    // Field pixels, y up; shared with the level's parameters.
    RefPointer<float> water_level = RefPointer<float>(new float(-50.0f));
    std::vector<DecorationRecord> records;
};
