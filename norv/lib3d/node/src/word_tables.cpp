/*
 * Constant tables that pair the words for a setting with their numbers, each closed by an empty
 * entry that marks its end, so a new word must go before that entry.
 */
#include "norv/lib3d/node/word_tables.h"

namespace norv::lib3d::node {

constinit const EnumName<std::int32_t> Alignment[] = {
    {"LEFT", 0},
    {"CENTER", 1},
    {"RIGHT", 2},
    {},
};

// Numbered differently from Alignment: CENTER is 0 here and 1 there, so the values cannot be
// exchanged.
constinit const EnumName<std::int32_t> Align[] = {
    {"CENTER", 0},
    {"LEFT", 1},
    {"RIGHT", 2},
    {"TOP", 3},
    {"BOTTOM", 4},
    {},
};

constinit const EnumName<std::int32_t> GradientDirection[] = {
    {"LEFT", 0},
    {"RIGHT", 1},
    {"UP", 2},
    {"DOWN", 3},
    {},
};

// Each value has two spellings, with and without the prefix, and both must keep the same number.
constinit const EnumName<std::int32_t> VerticalAlignment[] = {
    {"TOP", 0},
    {"VA_TOP", 0},
    {"MIDDLE", 1},
    {"VA_MIDDLE", 1},
    {"BOTTOM_BASELINE", 2},
    {"VA_BOTTOM_BASELINE", 2},
    {"BOTTOM_BLOCK", 3},
    {"VA_BOTTOM_BLOCK", 3},
    {},
};

constinit const EnumName<std::int32_t> LayoutRules[] = {
    {"LR_DEFAULT", 0},
    {"DEFAULT", 0},
    {"LR_JAPANESE", 1},
    {"JAPANESE", 1},
    {},
};

constinit const EnumName<std::int32_t> LightType[] = {
    {"POINT", 0},
    {"DIRECTIONAL", 1},
    {"AMBIENT", 2},
    {"SPOT", 3},
    {},
};

constinit const EnumName<std::int32_t> LightAttenuation[] = {
    {"CONSTANT", 0},
    {"LINEAR", 1},
    {"QUADRATIC", 2},
    {},
};

} // namespace norv::lib3d::node
