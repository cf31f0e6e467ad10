#pragma once
// A control's named state animations ("States" > "State" > "Animation"),
// bound to the control's node. Switching to a state plays its animation from
// the start; the owner's updates advance it to its end.

#include <memory>
#include <vector>

#include "norv/core/atom.h"
#include "norv/xml/object.h"

namespace norv::animate {
class Animation;
}
namespace norv::lib3d::node {
class Node;
}

namespace game::controls {

class ControlStatesImpl : public norv::xml::ObjectANSI {
public:
    ControlStatesImpl();
    ~ControlStatesImpl() override;
    ControlStatesImpl(const ControlStatesImpl&) = delete;
    ControlStatesImpl& operator=(const ControlStatesImpl&) = delete;

    // "State" elements; needs the animation root.
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    // The first state becomes current, at its end.
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

    void SetAnimationRoot(norv::lib3d::node::Node* root) { animation_root_ = root; }
    norv::lib3d::node::Node* GetAnimationRoot() const { return animation_root_; }

    // An unknown name, or the current state's, changes nothing.
    void SetState(const norv::Atom& name);
    // Binds a copy of the animation to the animation root; norv::Gluck when
    // it does not bind.
    void AddState(const norv::animate::Animation& animation, const norv::Atom& name);
    // Takes over source's states, bound to node, the first current at its end.
    void CopyStates(const ControlStatesImpl& source, norv::lib3d::node::Node* node);
    // Advances the current animation until it reaches its end.
    void Advance(double dt);

    // Empty name when no state is current.
    norv::Atom GetCurrentState() const;
    norv::animate::Animation* GetCurrentAnimation() const;
    std::size_t GetStateCount() const { return entries_.size(); }

    struct Entry {
        std::unique_ptr<norv::animate::Animation> animation;
        norv::Atom name;
    };
    void Append(Entry entry);

private:
    void MakeFirstCurrentAtEnd();

    norv::lib3d::node::Node* animation_root_ = nullptr;
    std::vector<Entry> entries_;
    // Index into entries_, or -1.
    int current_ = -1;
};

// One "State": its "Name" and exactly one "Animation", bound to the root.
class ControlStateLoader : public norv::xml::ObjectANSI {
public:
    explicit ControlStateLoader(norv::lib3d::node::Node* animation_root);
    ~ControlStateLoader() override;

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    // A "State" without its "Animation" is refused.
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

    ControlStatesImpl::Entry Take();

private:
    norv::lib3d::node::Node* animation_root_;
    ControlStatesImpl::Entry entry_;
};

} // namespace game::controls
