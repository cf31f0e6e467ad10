/*
 * Supplies shared attribute names and a setter that leaves a node alone when the value is already
 * there.
 */
#include "quobble/kit/node_property.h"

const norv::Atom& TransparencyName()
{
    static const norv::Atom name("Transparency");
    return name;
}

const norv::Atom& SpecularLevelName()
{
    static const norv::Atom name("SpecularLevel");
    return name;
}

void ChangeIfDifferent(norv::lib3d::node::Node& node, const norv::Atom& name, double value)
{
    double current = 0.0;
    // An attribute that cannot be read is written as well.
    if (node.get_attribute(name, current) && current == value)
        return;
    node.change_attribute(name, value);
}
