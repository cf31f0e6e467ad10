/*
 * Fallback answers for objects and nodes that support nothing. Every change_attribute,
 * get_attribute and execute returns false and touches no argument, so a caller of get_attribute
 * must check the result before using its output. Node::find_child returns null, which ends the
 * walk in TargetPath::bind.
 */
#include "norv/animate/object.h"

namespace norv::animate {

bool Object::change_attribute(const Atom&, double)
{
    return false;
}

bool Object::change_attribute(const Atom&, const math::Vector3<float>&)
{
    return false;
}

bool Object::change_attribute(const Atom&, Word)
{
    return false;
}

bool Object::change_attribute(const Atom&, const FilesystemString&)
{
    return false;
}

bool Object::change_attribute(const Atom&, const WString&)
{
    return false;
}

bool Object::get_attribute(const Atom&, double&)
{
    return false;
}

bool Object::get_attribute(const Atom&, math::Vector3<float>&)
{
    return false;
}

bool Object::get_attribute(const Atom&, Word&)
{
    return false;
}

bool Object::get_attribute(const Atom&, FilesystemString&)
{
    return false;
}

bool Object::get_attribute(const Atom&, WString&)
{
    return false;
}

bool Object::execute(const Atom&)
{
    return false;
}

Node* Node::find_child(const Atom&, bool)
{
    return nullptr;
}

} // namespace norv::animate
