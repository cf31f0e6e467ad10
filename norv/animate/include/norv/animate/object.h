#pragma once
// The properties an animation can drive. A property is named by an atom and
// holds one of five kinds of value; every setter and getter answers whether
// the object knows the property, and the base knows none. Scene nodes,
// materials, textures and the sound hardware implement this; tracking
// pointers to an object clear themselves when it dies.

#include <cstdint>

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/trackable.h"
#include "norv/math/vector3.h"

namespace norv::animate {

// The third kind: a 32-bit word no channel drives (the sound environment).
using Word = std::uint32_t;

class Object : public Trackable {
public:
    virtual bool change_attribute(const Atom& name, double value);
    virtual bool change_attribute(const Atom& name, const math::Vector3<float>& value);
    virtual bool change_attribute(const Atom& name, Word value);
    virtual bool change_attribute(const Atom& name, const FilesystemString& value);
    virtual bool change_attribute(const Atom& name, const WString& value);

    virtual bool get_attribute(const Atom& name, double& value);
    virtual bool get_attribute(const Atom& name, math::Vector3<float>& value);
    virtual bool get_attribute(const Atom& name, Word& value);
    virtual bool get_attribute(const Atom& name, FilesystemString& value);
    virtual bool get_attribute(const Atom& name, WString& value);

    // Runs a named command, as command tracks fire them.
    virtual bool execute(const Atom& name);
};

// An object with a name in a tree, which is how an animation finds its
// targets by path.
class Node : public Object {
public:
    explicit Node(const Atom& name = Atom()) : name_(name) {}

    const Atom& get_name() const { return name_; }

    // The child of that name, searched below the direct children too when
    // recursive; null when there is none. The base has no children.
    virtual Node* find_child(const Atom& name, bool recursive);

protected:
    void set_name(const Atom& name) { name_ = name; }

private:
    Atom name_;
};

} // namespace norv::animate
