#pragma once
// The game's application: it builds the engine's creator chain (the sound
// hardware list, log, resources over the game's content, loader, souls,
// strings, main window, node types, graphics device list, the text
// library, input devices,
// the sound manager and the sound hardwares: the silent one, then
// DirectSound; then the graphics devices) and drives one frame at a time
// from the main loop. Until
// the game's screens exist it keeps the engine's answers to activation and
// to a close request.

#include "norv/input/hard/windows/creator.h"
#include "norv/lib3d/application.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/render_context.h"
#include "norv/noise/hard/directx8/creator.h"
#include "norv/noise/hard/null/hardware.h"
#include "norv/noise/manager.h"

class QuobbleApplication : public virtual norv::noise::hard::HardwareManager::Creator,
                           public norv::lib3d::Application,
                           public virtual norv::lib3d::node::TextLibrary,
                           public virtual norv::input::hard::windows::Creator,
                           public virtual norv::noise::Manager::Creator,
                           public virtual norv::noise::hard::null::Creator,
                           public virtual norv::noise::hard::directx8::Creator,
                           public virtual norv::lib3d::hard::directx8::Creator {
public:
    QuobbleApplication(const norv::String& title, const norv::String& command_line);

    // Advances the sound, hands the frame's input to its listeners, then
    // steps the souls. A long pause (a dragged window, a debugger) counts as
    // 0.1 seconds for all but the sound.
    bool update(double seconds) override;
    // Nothing while loaded pictures are being realised; otherwise a cleared
    // frame with the cursor scene over it.
    bool render() override;

protected:
    // The frame's drawing, between its start and its presentation.
    void draw_frame();

private:
    // Kept from frame to frame with its room.
    norv::lib3d::RenderContext frame_context_;
};
