#pragma once
// The facade of a control: what screens hold, find by name and cast to a
// kind. The implementation behind it loads the control and takes the
// pointer calls.

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"

namespace norv::lib3d::node {
class Node;
}

namespace game::controls {

class ControlImpl;

class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlImpl* GetImpl() = 0;
    virtual const norv::Atom& GetTypeName() const = 0;

    // Empty without an implementation.
    const norv::String& GetNodeName();

    // A disabled control is never hit; kinds read the flag before reacting.
    // Writing it changes only whether the control reacts, not its look.
    bool IsEnabled() const { return enabled_; }
    void SetEnabledFlag(bool enabled) { enabled_ = enabled; }
    // Only the highest layer present competes for the pointer.
    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const norv::Atom& GetName() const { return name_; }
    void SetName(const norv::Atom& name) { name_ = name; }
    // Where the node name is searched: the screen's scene root.
    norv::lib3d::node::Node* GetRootNode() const { return root_node_; }
    void SetRootNode(norv::lib3d::node::Node* root) { root_node_ = root; }

protected:
    Control() = default;

private:
    bool enabled_ = true;
    int layer_ = 0;
    norv::Atom name_;
    norv::lib3d::node::Node* root_node_ = nullptr;
};

// The control as kind T when its type name is T's, else null; null for null.
template <class T>
T* control_cast(Control* control)
{
    if (control == nullptr || control->GetTypeName() != T::TypeName())
        return nullptr;
    return static_cast<T*>(control);
}

} // namespace game::controls
