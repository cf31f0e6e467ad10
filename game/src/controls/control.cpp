/*
 * Forwards the node name from the control's implementation, or an empty string without one.
 */
#include "game/controls/control.h"

#include "game/controls/control_impl.h"

namespace game::controls {

const norv::String& Control::GetNodeName()
{
    static const norv::String empty;
    ControlImpl* impl = GetImpl();
    return impl == nullptr ? empty : impl->GetNodeName();
}

} // namespace game::controls
