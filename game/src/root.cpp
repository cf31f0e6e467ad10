/*
 * Owns the game's services, factories, flow and overlay, and drives them once per update. The
 * constructor registers the basic services and keeps raw pointers to two of them. The factories
 * should be filled before SetFlowManager, which hands them to the flow.
 */
#include "game/root.h"

#include "game/application_service.h"
#include "game/delayed_call_service.h"
#include "game/flow/manager.h"
#include "game/frame_rate_overlay.h"
#include "game/screen_manager.h"

namespace game {

Root::Root(norv::lib3d::Application* application) : application_(application)
{
    auto screen_manager = std::make_unique<ScreenManager>(*this);
    screen_manager->Initialize();
    screen_manager_ = screen_manager.get();
    RegisterService(std::move(screen_manager));
    RegisterService(std::make_unique<ApplicationService>(application));
    auto delayed_calls = std::make_unique<DelayedCallService>();
    delayed_calls_ = delayed_calls.get();
    RegisterService(std::move(delayed_calls));
}

Root::~Root()
{
    // Screens (kept ones too) go while every service they use still lives.
    screen_manager_->DeleteScreens();
    overlay_.reset();
    backends_ = ScreenBackendFactory();
    selectors_.clear();
    triggers_.clear();
    // The screen manager was given a raw pointer to the flow, so it lets go before the flow is
    // destroyed. Services go last, as screen_manager_ points into them.
    screen_manager_->SetFlowManager(nullptr);
    flow_.reset();
    DeleteServices();
}

void Root::SetFlowManager(std::unique_ptr<flow::Manager> flow)
{
    if (flow.get() != flow_.get())
        flow_ = std::move(flow);
    if (flow_ != nullptr) {
        flow_->SetSelectorFactory(selectors_);
        flow_->SetTriggerFactory(triggers_);
        flow_->SetRoot(this);
    }
    screen_manager_->SetFlowManager(flow_.get());
    screen_manager_->Initialize();
}

void Root::SetOverlay(std::unique_ptr<FrameRateOverlay> overlay)
{
    overlay_ = std::move(overlay);
}

bool Root::Update(double seconds)
{
    // Delayed calls run first; the current screen is fetched only afterwards, so a screen change
    // made by such a call takes effect in this same update.
    delayed_calls_->Tick(seconds);
    if (overlay_ != nullptr)
        overlay_->AddTime(seconds);
    if (Screen* screen = screen_manager_->GetCurrentScreen())
        screen->GetImpl().Update(seconds);
    return true;
}

} // namespace game
