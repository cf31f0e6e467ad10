/*
 * Ties a listener's registration with the manager to its lifetime; the default handler ignores
 * events.
 */
#include "norv/input/listener.h"

#include "norv/input/manager.h"

namespace norv::input {

Listener::Listener()
{
    Manager::add_listener(this);
}

Listener::~Listener()
{
    Manager::remove_listener(this);
}

void Listener::on_event(Event&) {}

} // namespace norv::input
