#pragma once
// Gives framework code the application, and announces the loading phases
// that a destroy-first screen switch starts: while loading, a newly built
// screen takes no pointer input until LoadingFinished.

#include "game/service.h"
#include "game/signal.h"

namespace norv::lib3d {
class Application;
}

namespace game {

class ApplicationService : public Service {
public:
    // The application may be missing (a programming error, reported); the
    // loading phases then leave the engine alone.
    explicit ApplicationService(norv::lib3d::Application* application);

    norv::lib3d::Application* GetApplication() const { return application_; }
    bool IsLoading() const { return loading_; }

    // Puts the engine into its loading phase, sets the loading flag and emits
    // LoadingStarted.
    void BeginLoading();
    // Ends the engine's loading phase, clears the flag and emits
    // LoadingFinished; the screen manager calls it once the screen built
    // during the loading has run its OnInitialized.
    void EndLoading();

    Signal<void()> LoadingStarted;
    Signal<void()> LoadingFinished;

private:
    norv::lib3d::Application* application_;
    bool loading_ = false;
};

} // namespace game
