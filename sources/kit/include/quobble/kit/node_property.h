#pragma once
// Writes of a node's animatable number properties that leave the node alone
// when the value is already there, so an animation at rest dirties nothing.

#include "norv/core/atom.h"
#include "norv/lib3d/node/node.h"

// "Transparency" and "SpecularLevel", interned once.
const norv::Atom& TransparencyName();
const norv::Atom& SpecularLevelName();

// Changes the property when the node knows it and holds another value.
void ChangeIfDifferent(norv::lib3d::node::Node& node, const norv::Atom& name, double value);
