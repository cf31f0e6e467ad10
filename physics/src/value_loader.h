#pragma once
// The children of body, fixture and joint elements carry their value in one
// attribute, "Value"; any other attribute is refused. Numbers that are not
// finite are refused with the rest, so none reaches Box2D.

#include <cstdint>

#include <box2d/box2d.h>

#include "norv/core/atom.h"
#include "norv/math/vector2.h"
#include "norv/xml/object.h"
#include "norv/xml/stream_resource.h"

namespace physics {

bool ReadValue(const norv::String& text, norv::Atom& target);
// The engine's boolean words.
bool ReadValue(const norv::String& text, bool& target);
bool ReadValue(const norv::String& text, float& target);
// A whole number that fits 16 bits.
bool ReadValue(const norv::String& text, std::int16_t& target);
// "StaticBody", "KinematicBody", "DynamicBody".
bool ReadValue(const norv::String& text, b2BodyType& target);
bool ReadValue(const norv::String& text, norv::math::Vector2<float>& target);

template <class T>
class ValueLoader : public norv::xml::ObjectANSI {
public:
    explicit ValueLoader(T& target) : target_(target) {}

    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value) override
    {
        seen_ = true;
        return name == "Value" && ReadValue(value, target_);
    }

    bool Seen() const { return seen_; }

private:
    T& target_;
    bool seen_ = false;
};

// Parses the current element into target.
template <class T>
bool LoadValue(norv::xml::StreamResourceImpl& parser, T& target)
{
    ValueLoader<T> loader(target);
    return parser.ParseObject(loader);
}

// As LoadValue, pixels stored in metres; without "Value" the target stays.
bool LoadMetres(norv::xml::StreamResourceImpl& parser, b2Vec2& target, float pixels_in_meter);
bool LoadMetres(norv::xml::StreamResourceImpl& parser, float& target, float pixels_in_meter);

} // namespace physics
