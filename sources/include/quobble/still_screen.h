#pragma once
// The backend of a screen whose own behaviour is not there yet: the screen
// shows its scene and controls, and its flow exits still lead on.

#include "game/screen_backend.h"

class StillScreen : public game::ScreenBackend {
public:
    void Update(double seconds) override;
    void OnInitialized() override;
};
