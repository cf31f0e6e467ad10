#pragma once
// The game's first screen: the splash logos fade in one after another, each
// crossing into the next, and the last fades out alone; then the screen
// leaves by "Exit". A click on "ScreenButton" after the first half second
// skips on to the next pause.

#include <memory>

#include "game/screen_backend.h"

class SequenceAnimation;

class SplashScreen : public game::ScreenBackend {
public:
    SplashScreen();
    // Empties the game's animation player.
    ~SplashScreen() override;

    // Moves the animations on, and the time the splash has been shown.
    void Update(double seconds) override;
    // Makes a logo of "logo_prototype" per picture and starts the sequence;
    // without the "ScreenButton" button, throws norv::Gluck
    // ("SplashScreen::OnInitialized", "Unable to find key Btn").
    void OnInitialized() override;

    double GetElapsed() const { return elapsed_; }

private:
    // Completes the running fade and stops at the next pause; in a pause,
    // completes it and the fade after it.
    void Skip();

    // Until OnInitialized hands it to the animation player.
    std::unique_ptr<SequenceAnimation> sequence_;
    // What the player keeps the sequence under.
    const void* sequence_target_ = nullptr;
    double elapsed_ = 0;
};
