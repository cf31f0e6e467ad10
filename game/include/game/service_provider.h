#pragma once
// The framework's services, looked up by type. Each type is registered once:
// a second service of a registered type is refused, reported and deleted.
// Services die in increasing type-id order.

#include <map>
#include <memory>

#include "game/report.h"
#include "game/service.h"

namespace game {

class ServiceProvider {
public:
    ServiceProvider() = default;
    virtual ~ServiceProvider();
    ServiceProvider(const ServiceProvider&) = delete;
    ServiceProvider& operator=(const ServiceProvider&) = delete;

    // False when a service of that type was there already.
    template <class T>
    bool RegisterService(std::unique_ptr<T> service)
    {
        return RegisterById(ServiceTypeId<T>(), std::move(service));
    }

    // Null, reported, when none is registered.
    template <class T>
    T* GetService() const
    {
        return static_cast<T*>(FindById(ServiceTypeId<T>()));
    }

    // Moves every service of other into this provider, under its own id.
    void TakeServices(ServiceProvider& other);
    // Deletes the services, lowest type id first.
    void DeleteServices();

private:
    bool RegisterById(int id, std::unique_ptr<Service> service);
    Service* FindById(int id) const;

    std::map<int, std::unique_ptr<Service>> services_;
};

} // namespace game
