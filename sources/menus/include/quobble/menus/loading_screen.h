#pragma once
// Leaves by "Continue" once its scene has been drawn: on its second drawing,
// however long the first frame took, so the scene is on screen while the
// next screen loads.

#include "game/screen_backend.h"

class LoadingScreen : public game::ScreenBackend {
public:
    void Update(double seconds) override;
    void Render(norv::lib3d::hard::Hardware& hardware, norv::lib3d::RenderContext& context) override;
    void OnInitialized() override;

private:
    bool drawn_once_ = false;
    bool done_ = false;
};
