/*
 * Gives the pointer events empty default handlers, so that a derived class overrides only those it
 * needs and the others do nothing.
 */
#include "game/controls/pointer_handler.h"

namespace game::controls {

void PointerHandler::OnPointerAction(const Position&) {}
void PointerHandler::OnPress(const Position&) {}
void PointerHandler::OnRelease(const Position&) {}
void PointerHandler::OnMove(const Position&) {}
void PointerHandler::OnPress2(const Position&) {}
void PointerHandler::OnRelease2(const Position&) {}
void PointerHandler::OnMove2(const Position&) {}
void PointerHandler::OnEnter() {}
void PointerHandler::OnLeave() {}

} // namespace game::controls
