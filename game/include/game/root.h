#pragma once
// The framework's run-time root: its services (the screen manager, the
// application service, the delayed calls and whatever the game definition
// adds), the screen flow, the factories of backends, selectors and
// triggers, and the debug frame-rate overlay when the game definition makes
// one. The application updates it once per frame.
//
// It dies screens first (the current one, then those kept in the history),
// then the overlay, then the flow, then the services in increasing type-id
// order.

#include <memory>

#include "game/flow/selector.h"
#include "game/screen_backend.h"
#include "game/service_provider.h"

namespace norv::lib3d {
class Application;
}

namespace game {

class DelayedCallService;
class FrameRateOverlay;
class ScreenManager;

namespace flow {
class Manager;
}

class Root : public ServiceProvider {
public:
    // The application may be missing (a programming error, reported).
    explicit Root(norv::lib3d::Application* application);
    ~Root() override;

    // Takes the flow and builds its start screen at once; without a flow
    // there are no screens.
    void SetFlowManager(std::unique_ptr<flow::Manager> flow);
    // Delayed calls first, then the overlay's time, then the current
    // screen; true.
    bool Update(double seconds);
    // Replaces the overlay; null takes it away.
    void SetOverlay(std::unique_ptr<FrameRateOverlay> overlay);
    // What the current screen draws over itself; null when there is none.
    FrameRateOverlay* GetOverlay() const { return overlay_.get(); }

    ScreenManager& GetScreenManager() const { return *screen_manager_; }
    norv::lib3d::Application* GetApplication() const { return application_; }
    flow::Manager* GetFlowManager() const { return flow_.get(); }

    ScreenBackendFactory& GetBackendFactory() { return backends_; }
    flow::SelectorFactory& GetSelectorFactory() { return selectors_; }
    flow::TriggerFactory& GetTriggerFactory() { return triggers_; }

private:
    ScreenManager* screen_manager_ = nullptr;
    norv::lib3d::Application* application_;
    std::unique_ptr<flow::Manager> flow_;
    DelayedCallService* delayed_calls_ = nullptr;
    ScreenBackendFactory backends_;
    flow::SelectorFactory selectors_;
    flow::TriggerFactory triggers_;
    std::unique_ptr<FrameRateOverlay> overlay_;
};

} // namespace game
