#pragma once
// The recording device on an offscreen window, and a scene drawn into it as
// the game's frame draws a screen: what the screen benchmarks draw with.

#include <cstdlib>

#include "norv/application/window_creator.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/render_context.h"

namespace level_bench {

class RecordingDevice {
public:
    RecordingDevice()
    {
        norv::lib3d::hard::Manager::add_hardware(&hardware_);
        hardware_.set_mode(window_.get_window(), {"No (Window mode)", "960", "640", "None"});
    }

    void Draw(norv::lib3d::node::Node& scene, norv::lib3d::RenderContext& context)
    {
        context.reset();
        context.viewport = {-1, 1, 1, -1};
        scene.render_to_list(&hardware_, context);
        hardware_.render(context, hardware_);
        hardware_.clear_drawings();
    }
    // Drawings until every picture asked for is on the device.
    void Realise(norv::lib3d::node::Node& scene, norv::lib3d::RenderContext& context)
    {
        do
            Draw(scene, context);
        while (norv::lib3d::material::realise_pending() != 0);
    }

private:
    const bool offscreen_ = setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
    norv::WindowCreator window_{960, 640, false};
    norv::lib3d::hard::recording::Hardware hardware_{"bench adapter"};
};

} // namespace level_bench
