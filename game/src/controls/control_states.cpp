/*
 * Keeps a list of named animations and plays the current one. States come from "State" elements
 * through ControlStateLoader, or from another set through CopyStates. Either way the first one
 * becomes current and is placed at its end, so it shows its final look without playing. SetState
 * starts another state, and Advance runs it until its end. The animation root has to be set before
 * states are parsed or added.
 */
#include "game/controls/control_states.h"

#include <cmath>

#include "norv/animate/animation.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/node.h"
#include "norv/xml/stream_resource.h"

namespace game::controls {

namespace {

// The time an animation is taken to have reached its end within.
constexpr double at_end = 2.220446e-16;

} // namespace

ControlStatesImpl::ControlStatesImpl() = default;

ControlStatesImpl::~ControlStatesImpl() = default;

bool ControlStatesImpl::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name != "State")
        return false;
    ControlStateLoader state(animation_root_);
    if (!parser.ParseObject(state))
        return false;
    Append(state.Take());
    return true;
}

bool ControlStatesImpl::OnEndNode(norv::xml::StreamResourceImpl&)
{
    MakeFirstCurrentAtEnd();
    return true;
}

void ControlStatesImpl::Append(Entry entry)
{
    entries_.push_back(std::move(entry));
}

void ControlStatesImpl::MakeFirstCurrentAtEnd()
{
    // An empty set has no state to select and leaves current_ alone; a negative current_ means no
    // state.
    if (entries_.empty())
        return;
    current_ = 0;
    norv::animate::Animation& animation = *entries_.front().animation;
    animation.set_time(animation.get_length());
}

void ControlStatesImpl::SetState(const norv::Atom& name)
{
    // Selecting the current state again does not restart its animation, so repeated enter and
    // press events let "up" play on.
    if (current_ >= 0 && entries_[static_cast<std::size_t>(current_)].name == name)
        return;
    // The first entry of the name wins. An unknown name leaves the current state playing.
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].name != name)
            continue;
        current_ = static_cast<int>(index);
        // Only the position is set here; the animation moves on with the next Advance.
        entries_[index].animation->set_progress(-0.001);
        return;
    }
}

void ControlStatesImpl::AddState(const norv::animate::Animation& animation, const norv::Atom& name)
{
    // Each set plays its own copy, bound to its own root. The entry is added after binding, so a
    // failure here leaves the list as it was.
    auto copy = std::make_unique<norv::animate::Animation>(animation);
    if (animation_root_ == nullptr || !copy->bind(*animation_root_, true))
        throw norv::Gluck("game::controls::ControlStatesImpl::AddState", "Failed to bind animation to a node");
    entries_.push_back({std::move(copy), name});
}

void ControlStatesImpl::CopyStates(const ControlStatesImpl& source, norv::lib3d::node::Node* node)
{
    // Copying a set onto itself would read the entries it empties.
    if (&source == this)
        return;
    entries_.clear();
    // An index into the entries just cleared, so it has to go with them. It stays -1 if AddState
    // throws part of the way through.
    current_ = -1;
    animation_root_ = node;
    for (const Entry& entry : source.entries_)
        AddState(*entry.animation, entry.name);
    MakeFirstCurrentAtEnd();
}

void ControlStatesImpl::Advance(double dt)
{
    norv::animate::Animation* animation = GetCurrentAnimation();
    // An animation of length 2 advances at time 1.5 and rests at 2.
    if (animation != nullptr && std::fabs(animation->get_length() - animation->get_time()) > at_end)
        animation->advance(dt);
}

norv::Atom ControlStatesImpl::GetCurrentState() const
{
    return current_ < 0 ? norv::Atom() : entries_[static_cast<std::size_t>(current_)].name;
}

norv::animate::Animation* ControlStatesImpl::GetCurrentAnimation() const
{
    return current_ < 0 ? nullptr : entries_[static_cast<std::size_t>(current_)].animation.get();
}

ControlStateLoader::ControlStateLoader(norv::lib3d::node::Node* animation_root) : animation_root_(animation_root)
{
    // Checked before the element is read, so a missing root is reported as such and not as a
    // failed binding.
    if (animation_root_ == nullptr)
        throw norv::Gluck("game::controls::ControlStateLoader::ControlStateLoader",
                          "AnimationRoot must not be null in ControlStateLoader constructor");
}

ControlStateLoader::~ControlStateLoader() = default;

bool ControlStateLoader::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name,
                                     const norv::String& value)
{
    if (name != "Name")
        return false;
    entry_.name = norv::Atom(value);
    return true;
}

bool ControlStateLoader::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    constexpr const char* where = "game::controls::ControlStateLoader::OnNode";
    if (name != "Animation")
        return false;
    if (entry_.animation != nullptr)
        throw norv::Gluck(where, "Failed to load state animation because there already exists one");
    auto animation = std::make_unique<norv::animate::Animation>();
    if (!parser.ParseObject(*animation))
        return false;
    if (!animation->bind(*animation_root_, true))
        throw norv::Gluck(where, "Failed to bind animation to a node");
    // Stored only once parsed and bound, so an animation found in entry_ is ready to play.
    entry_.animation = std::move(animation);
    return true;
}

bool ControlStateLoader::OnEndNode(norv::xml::StreamResourceImpl&)
{
    // A "State" without an "Animation" fails, which lets ControlStatesImpl use a parsed entry's
    // animation without a null test. A missing "Name" is not checked.
    return entry_.animation != nullptr;
}

ControlStatesImpl::Entry ControlStateLoader::Take()
{
    return std::move(entry_);
}

} // namespace game::controls
