#pragma once
// Where a channel or a command track acts: a path of node names from the node
// it is bound to, as a "Target" attribute gives it with the names separated
// by '|', and the object the path led to.

#include <vector>

#include "norv/animate/object.h"
#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/trackable.h"

namespace norv::animate {

class TargetPath {
public:
    // Every piece becomes a name, an empty piece the empty atom; an empty text
    // is the empty path and a trailing '|' adds nothing.
    void set_path(const String& text);

    // An empty path leads to root itself; otherwise the first name is searched
    // below root (at any depth when recursive) and every further name among
    // the direct children of the node before it. The target becomes what was
    // found, or none; true when found.
    bool bind(Node& root, bool recursive);

    // Null until found, and again once the target died. A copy aims at the
    // same target.
    Object* get() const { return static_cast<Object*>(target_.get()); }

private:
    std::vector<Atom> path_;
    TrackingPointer target_;
};

} // namespace norv::animate
