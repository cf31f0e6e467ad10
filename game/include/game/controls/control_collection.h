#pragma once
// A screen's controls, in file order, with signals for controls that join
// and leave it. The screen owns them.

#include <memory>
#include <vector>

#include "game/signal.h"
#include "norv/core/atom.h"

namespace game::controls {

class Control;

class ControlCollection {
public:
    ControlCollection();
    ~ControlCollection();
    ControlCollection(const ControlCollection&) = delete;
    ControlCollection& operator=(const ControlCollection&) = delete;

    // The first control of that name, or null.
    Control* FindControl(const norv::Atom& name) const;
    // Appends the control, then emits ControlAdded.
    void AddControl(std::unique_ptr<Control> control);
    // Null when the control is not here; else removes it, emits
    // ControlRemoved and hands it back.
    std::unique_ptr<Control> RemoveControl(Control* control);
    const std::vector<std::unique_ptr<Control>>& GetControls() const { return controls_; }
    bool Contains(const Control* control) const;
    // Deletes every control, last first, without signals.
    void Clear();

    Signal<void(Control*)> ControlAdded;
    Signal<void(Control*)> ControlRemoved;

private:
    std::vector<std::unique_ptr<Control>> controls_;
};

} // namespace game::controls
