/*
 * Builds the attribute names of a node as function-local statics, so each Atom is made on its
 * first call and later calls return a reference to the same object.
 */
#include "norv/lib3d/node/names.h"

namespace norv::lib3d::node::names {

const Atom& visibility()
{
    static const Atom name("Visibility");
    return name;
}

const Atom& opacity()
{
    static const Atom name("Opacity");
    return name;
}

const Atom& position()
{
    static const Atom name("Position");
    return name;
}

const Atom& rotation()
{
    static const Atom name("Rotation");
    return name;
}

const Atom& scale()
{
    static const Atom name("Scale");
    return name;
}

const Atom& any_node()
{
    static const Atom name("#AnyNode#");
    return name;
}

} // namespace norv::lib3d::node::names
