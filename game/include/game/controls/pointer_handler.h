#pragma once
// What a control hears from the screen's pointer input. Positions are world
// units; every operation does nothing unless a kind overrides it.

#include "norv/math/vector2.h"

namespace game::controls {

using Position = norv::math::Vector2<float>;

class PointerHandler {
public:
    // A click: the button went up over a control that was pressed.
    virtual void OnPointerAction(const Position& position);
    virtual void OnPress(const Position& position);
    // Also a cancelled press, at (-1000, -1000).
    virtual void OnRelease(const Position& position);
    // Only while pressed.
    virtual void OnMove(const Position& position);
    // The second device; it never enters, leaves or clicks.
    virtual void OnPress2(const Position& position);
    virtual void OnRelease2(const Position& position);
    virtual void OnMove2(const Position& position);
    // The pointer comes back over, or leaves, a pressed control.
    virtual void OnEnter();
    virtual void OnLeave();

protected:
    ~PointerHandler() = default;
};

} // namespace game::controls
