/*
 * Holds the loading state and passes its start and end to the application, if there is one, and to
 * the signals' listeners.
 */
#include "game/application_service.h"

#include "game/report.h"
#include "norv/lib3d/application.h"

namespace game {

ApplicationService::ApplicationService(norv::lib3d::Application* application) : application_(application)
{
    if (application_ == nullptr)
        Report("this->application", "src\\services\\ApplicationService", __LINE__);
}

void ApplicationService::BeginLoading()
{
    if (application_ != nullptr)
        application_->begin_loading();
    // Set before the signal, so slots already see the new state.
    loading_ = true;
    LoadingStarted.emit();
}

void ApplicationService::EndLoading()
{
    if (application_ != nullptr)
        application_->end_loading();
    loading_ = false;
    LoadingFinished.emit();
}

} // namespace game
