/*
 * Turns attribute text into typed values for ValueLoader, which picks the ReadValue overload by
 * the type of its target. The numeric and vector overloads convert into a local, check it and only
 * then write, so refused text leaves the target as it was. LoadMetres loads into a local pixel
 * value and stores it in metres.
 */
#include "value_loader.h"

#include "norv/core/converter.h"
#include "norv/core/enum_name.h"

namespace physics {

namespace {

constexpr norv::EnumName<b2BodyType> body_type_names[] = {
    {"StaticBody", b2_staticBody},
    {"KinematicBody", b2_kinematicBody},
    {"DynamicBody", b2_dynamicBody},
    {},
};

} // namespace

bool ReadValue(const norv::String& text, norv::Atom& target)
{
    return norv::converter::convert(text, &target);
}

bool ReadValue(const norv::String& text, bool& target)
{
    return norv::converter::convert(text, &target);
}

bool ReadValue(const norv::String& text, float& target)
{
    float value = 0;
    if (!norv::converter::convert(text, &value) || !b2IsValid(value))
        return false;
    target = value;
    return true;
}

bool ReadValue(const norv::String& text, std::int16_t& target)
{
    // Read as an int first, so the range can be tested before narrowing: 40000 is refused, where a
    // bare cast would make it -25536.
    int value = 0;
    if (!norv::converter::convert(text, &value) || value < INT16_MIN || value > INT16_MAX)
        return false;
    target = static_cast<std::int16_t>(value);
    return true;
}

bool ReadValue(const norv::String& text, b2BodyType& target)
{
    const auto* row = norv::lookup_word(body_type_names, text.data(), text.data() + text.size());
    if (row == nullptr)
        return false;
    target = row->value;
    return true;
}

bool ReadValue(const norv::String& text, norv::math::Vector2<float>& target)
{
    norv::math::Vector2<float> value;
    if (!norv::converter::convert(text, &value) || !b2IsValid(value.x) || !b2IsValid(value.y))
        return false;
    target = value;
    return true;
}

bool LoadMetres(norv::xml::StreamResourceImpl& parser, b2Vec2& target, float pixels_in_meter)
{
    norv::math::Vector2<float> pixels;
    ValueLoader loader(pixels);
    if (!parser.ParseObject(loader))
        return false;
    // An element without attributes can parse well and yet bring no value; the target then keeps
    // its default. Otherwise 64 pixels at 32 to the metre become 2.
    if (loader.Seen())
        target.Set(pixels.x / pixels_in_meter, pixels.y / pixels_in_meter);
    return true;
}

bool LoadMetres(norv::xml::StreamResourceImpl& parser, float& target, float pixels_in_meter)
{
    float pixels = 0;
    ValueLoader loader(pixels);
    if (!parser.ParseObject(loader))
        return false;
    if (loader.Seen())
        target = pixels / pixels_in_meter;
    return true;
}

} // namespace physics
