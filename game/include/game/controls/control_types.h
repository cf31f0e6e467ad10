#pragma once
// The fixed list of control kinds, made by type name: "Button", "Scroll",
// "Slider", "MoveButton", "TagButton", "MouseEventForward", "PanArea".

#include <memory>

#include "norv/core/atom.h"

namespace norv::lib3d::node {
class Node;
}

namespace game::controls {

class Control;

class ControlCreator {
public:
    virtual ~ControlCreator() = default;
    virtual const norv::Atom& TypeName() const = 0;
    virtual std::unique_ptr<Control> Create(const norv::Atom& name, norv::lib3d::node::Node* root) const = 0;
};

bool IsControlType(const norv::Atom& type);
// The first kind of that type name, with its root node and name; null when
// no kind has the name.
std::unique_ptr<Control> CreateControl(const norv::Atom& type, const norv::Atom& name,
                                       norv::lib3d::node::Node* root);

} // namespace game::controls
