/*
 * Stores the children of a "Fixture" element in the caller's definition as they are read. The
 * caller resets it first, and NodeLoader::Build checks the ranges later.
 */
#include "fixture_def_loader.h"

#include "value_loader.h"

namespace physics {

void ResetFixtureDef(b2FixtureDef& def)
{
    def = b2FixtureDef();
    def.filter.categoryBits = 0x0001;
    def.filter.maskBits = 0xFFFF;
}

bool FixtureDefLoader::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Density")
        return LoadValue(parser, def_.density);
    if (name == "Friction")
        return LoadValue(parser, def_.friction);
    if (name == "Restitution")
        return LoadValue(parser, def_.restitution);
    if (name == "IsSensor")
        return LoadValue(parser, def_.isSensor);
    // Box2D lets a shared non-zero group override the category and mask bits: positive always
    // collides, negative never does.
    if (name == "Group")
        return LoadValue(parser, def_.filter.groupIndex);
    return ObjectANSI::OnNode(parser, name);
}

} // namespace physics
