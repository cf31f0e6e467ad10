/*
 * Gives screen logic its base class and creates backends by class name. SetSite ties a backend to
 * its screen and posts OnInitialized, which therefore runs from a later tick, when the screen has
 * been put together.
 */
#include "game/screen_backend.h"

#include <utility>

#include "game/delayed_call_service.h"
#include "game/screen_site.h"
#include "game/service_provider.h"
#include "norv/core/gluck.h"

namespace game {

ScreenBackend::ScreenBackend() : alive_(std::make_shared<bool>(true)) {}

ScreenBackend::~ScreenBackend() = default;

void ScreenBackend::Render(norv::lib3d::hard::Hardware&, norv::lib3d::RenderContext&) {}

void ScreenBackend::OnActivated() {}

void ScreenBackend::OnDeactivated() {}

void ScreenBackend::SetSite(ScreenSite& site)
{
    site_ = &site;
    DelayedCallService* calls = site.GetServiceProvider().GetService<DelayedCallService>();
    if (calls == nullptr)
        return;
    // The weak pointer expires with the backend, so a call left over from a deleted one does
    // nothing.
    calls->Post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.expired())
            OnInitialized();
    });
}

void ScreenBackendFactory::RegisterBackendCreator(const norv::String& class_name, Creator creator)
{
    // On a duplicate name emplace keeps the first creator, and the throw reports the second.
    if (!creators_.emplace(class_name, std::move(creator)).second)
        throw norv::Gluck("game::ScreenBackendFactory::RegisterBackendCreator",
                          "Tried to register more than one backend creator with the name \"" + class_name + "\"");
}

std::unique_ptr<ScreenBackend> ScreenBackendFactory::CreateBackend(const norv::String& class_name) const
{
    const auto creator = creators_.find(class_name);
    // An unknown name and an empty creator both give null; ScreenDefinition::OnEndNode turns that
    // into an exception.
    if (creator == creators_.end() || !creator->second)
        return nullptr;
    return creator->second();
}

} // namespace game
