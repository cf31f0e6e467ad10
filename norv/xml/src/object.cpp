/*
 * Fallback hooks for an object being loaded or saved: the end of an element is accepted and saving
 * writes nothing, while child elements and attributes that no override claims are answered false,
 * hence refused.
 */
#include "norv/xml/object.h"

namespace norv::xml {

bool Object::OnEndNode(StreamResourceImpl&)
{
    return true;
}

void Object::SaveAttributes(Writer&) {}

void Object::SaveNodes(Writer&) {}

void Object::SaveValue(Writer&) {}

bool ObjectANSI::OnNode(StreamResourceImpl&, const String&)
{
    return false;
}

bool ObjectANSI::OnAttribute(StreamResourceImpl&, const String&, const String&)
{
    return false;
}

bool ObjectUnicode::OnNode(StreamResourceImpl&, const WString&)
{
    return false;
}

bool ObjectUnicode::OnAttribute(StreamResourceImpl&, const WString&, const WString&)
{
    return false;
}

} // namespace norv::xml
