#pragma once
// A control that is its own implementation: the further kinds (slider,
// move button, tag button, forwarder, pan area). They read only the common
// XML and own a state set that nothing fills.

#include "game/controls/control.h"
#include "game/controls/control_impl.h"
#include "game/controls/control_states.h"

namespace game::controls {

class StandaloneControl : public Control, public ControlImpl {
public:
    ControlImpl* GetImpl() override { return this; }
    ControlStatesImpl* GetStates() override { return &states_; }

protected:
    StandaloneControl() : ControlImpl(static_cast<Control&>(*this)) {}

private:
    ControlStatesImpl states_;
};

} // namespace game::controls
