/*
 * Owns controls in the order they were added. Adding and removing emit a signal with the raw
 * pointer, while Clear, which the destructor uses, emits none. Searches are linear, so the first
 * control of a name wins.
 */
#include "game/controls/control_collection.h"

#include <algorithm>

#include "game/controls/control.h"

namespace game::controls {

ControlCollection::ControlCollection() = default;

ControlCollection::~ControlCollection()
{
    Clear();
}

Control* ControlCollection::FindControl(const norv::Atom& name) const
{
    for (const auto& control : controls_) {
        if (control->GetName() == name)
            return control.get();
    }
    return nullptr;
}

void ControlCollection::AddControl(std::unique_ptr<Control> control)
{
    // Taken before the move, which leaves control null.
    Control* added = control.get();
    controls_.push_back(std::move(control));
    ControlAdded.emit(added);
}

std::unique_ptr<Control> ControlCollection::RemoveControl(Control* control)
{
    auto found = std::find_if(controls_.begin(), controls_.end(),
                              [control](const std::unique_ptr<Control>& held) { return held.get() == control; });
    if (found == controls_.end())
        return nullptr;
    std::unique_ptr<Control> removed = std::move(*found);
    controls_.erase(found);
    // Listeners see a control that has left the list but still lives, held by removed.
    ControlRemoved.emit(removed.get());
    return removed;
}

bool ControlCollection::Contains(const Control* control) const
{
    return std::any_of(controls_.begin(), controls_.end(),
                       [control](const std::unique_ptr<Control>& held) { return held.get() == control; });
}

void ControlCollection::Clear()
{
    // Destroys from the back, in reverse order of adding.
    while (!controls_.empty())
        controls_.pop_back();
}

} // namespace game::controls
