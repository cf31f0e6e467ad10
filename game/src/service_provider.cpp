/*
 * Owns services in a map, one for each integer id, and looks them up by it. The ids come from
 * counters that run for the life of the program.
 */
#include "game/service_provider.h"

#include <utility>

namespace game {

namespace type_ids {

int NextServiceId()
{
    // The first call gives 0, the next 1, so ids follow the order of the calls.
    static int counter = 0;
    return counter++;
}

int NextDebugId()
{
    // Counted apart from services, so a debug id may equal a service id.
    static int counter = 0;
    return counter++;
}

} // namespace type_ids

ServiceProvider::~ServiceProvider()
{
    DeleteServices();
}

void ServiceProvider::TakeServices(ServiceProvider& other)
{
    while (!other.services_.empty()) {
        auto first = other.services_.begin();
        const int id = first->first;
        std::unique_ptr<Service> service = std::move(first->second);
        other.services_.erase(first);
        // If the id is taken here, the present service stays and the incoming one is destroyed.
        RegisterById(id, std::move(service));
    }
}

void ServiceProvider::DeleteServices()
{
    // One at a time, so a dying service still finds those with higher ids.
    while (!services_.empty()) {
        std::unique_ptr<Service> service = std::move(services_.begin()->second);
        // Erased before it is destroyed, so a lookup from its destructor cannot find the dying
        // service itself.
        services_.erase(services_.begin());
        service.reset();
    }
}

bool ServiceProvider::RegisterById(int id, std::unique_ptr<Service> service)
{
    if (services_.contains(id)) {
        Report("Service is already registered", "src\\ServiceProvider", __LINE__);
        return false;
    }
    services_.emplace(id, std::move(service));
    return true;
}

Service* ServiceProvider::FindById(int id) const
{
    const auto found = services_.find(id);
    if (found == services_.end()) {
        Report("Couldn't find requested service", "src\\ServiceProvider", __LINE__);
        return nullptr;
    }
    return found->second.get();
}

} // namespace game
