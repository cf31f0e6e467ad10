/*
 * Ties registration to a handler's lifetime: construction appends it to the creator's list,
 * destruction removes it unless the creator went first.
 */
#include "norv/application/window_handler.h"

#include "norv/application/window_creator.h"

namespace norv {

WindowHandler::WindowHandler(WindowCreator& creator) : creator_(&creator)
{
    creator.handlers_.push_back(this);
}

WindowHandler::~WindowHandler()
{
    if (creator_ != nullptr)
        creator_->handlers_.remove(this);
}

std::intptr_t WindowHandler::handle_message(unsigned, std::uintptr_t, std::intptr_t)
{
    return 0;
}

} // namespace norv
