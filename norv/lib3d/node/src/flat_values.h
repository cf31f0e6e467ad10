#pragma once
// Reading the values of the flat node types from scene files: like the other
// loaders they refuse numbers that are not finite, which would otherwise
// poison every corner computed from them.

#include <cmath>
#include <cstdint>
#include <limits>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/core/enum_name.h"
#include "norv/xml/writer.h"
#include "norv/math/rect.h"
#include "norv/math/vector2.h"

namespace norv::lib3d::node {

inline bool is_finite(const math::Vector2<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

inline bool is_finite(const math::Rect<float>& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

template <class T>
bool read_finite(const String& text, T* target)
{
    T value = *target;
    if (!converter::convert(text, &value) || !is_finite(value))
        return false;
    *target = value;
    return true;
}

// A size truncated toward zero; one that is not finite or beyond int is 0,
// the "take the picture's size" value.
inline std::int32_t truncated_size(float size)
{
    if (!(std::fabs(size) < 2147483520.0f))
        return 0;
    return static_cast<std::int32_t>(size);
}

// A word of the table, matched exactly.
inline bool read_word(const EnumName<std::int32_t>* table, const String& text, std::int32_t* target)
{
    const auto* row = lookup_word(table, text.begin(), text.end());
    if (row == nullptr)
        return false;
    *target = row->value;
    return true;
}

// Nothing for a value without a word.
inline void write_word(xml::Writer& writer, const char* name, const EnumName<std::int32_t>* table,
                       std::int32_t value)
{
    if (const auto* row = lookup_value(table, value))
        writer.write_attribute(name, row->first, row->last);
}

} // namespace norv::lib3d::node
