#pragma once
// The "Fixture" element of a body: its children with one "Value" fill a Box2D
// fixture definition. Category and mask bits are fixed.

#include <box2d/box2d.h>

#include "norv/xml/object.h"

namespace physics {

class FixtureDefLoader : public norv::xml::ObjectANSI {
public:
    explicit FixtureDefLoader(b2FixtureDef& def) : def_(def) {}

    // "Density", "Friction", "Restitution", "IsSensor", "Group".
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

private:
    b2FixtureDef& def_;
};

// Box2D's defaults with category 1 and mask 0xFFFF.
void ResetFixtureDef(b2FixtureDef& def);

} // namespace physics
