#pragma once
// The property names nodes answer to, made once on first use and compared as
// atoms from then on.

#include "norv/core/atom.h"

namespace norv::lib3d::node::names {

const Atom& visibility();
const Atom& opacity();
const Atom& position();
const Atom& rotation();
const Atom& scale();
// The name by which an animation track targets the node it is bound to.
const Atom& any_node();

} // namespace norv::lib3d::node::names
