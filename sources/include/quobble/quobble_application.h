#pragma once
// The game's application: it builds the engine's creator chain (log,
// resources over the game's content, loader, souls, strings, main window,
// input devices) and drives one frame at a time from the main loop. Until
// the game's screens exist it keeps the engine's answers to activation and
// to a close request.

#include "norv/input/hard/windows/creator.h"
#include "norv/lib3d/application.h"

class QuobbleApplication : public norv::lib3d::Application, public virtual norv::input::hard::windows::Creator {
public:
    QuobbleApplication(const norv::String& title, const norv::String& command_line);

    // Hands the frame's input to its listeners, then steps the souls. A long
    // pause (a dragged window, a debugger) counts as 0.1 seconds.
    bool update(double seconds) override;
};
