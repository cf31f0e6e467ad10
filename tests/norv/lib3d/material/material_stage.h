#pragma once
// What the material tests stand on: the engine's log, souls, background
// loader over files held in memory, and one recording device with a mode on
// an offscreen window; and the realisation pumps run until nothing waits.

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/application/window_creator.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/hard/recording/texture.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/resource/active_multithreaded.h"
#include "norv/resource/memory_resource.h"
#include "norv/resource/recording_source.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace norv::testing_support {

using Files = std::map<std::string, std::string>;

class Content : public resource::ActiveMultithreaded::Creator {
public:
    explicit Content(const Files& files)
        : logs::Creator(String()), resource::Creator([files] { return std::make_unique<RecordingSource>(files); })
    {
    }
};

inline bool set_offscreen()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}

class MaterialStage {
public:
    MaterialStage(std::initializer_list<Files::value_type> files) : content_(Files(files))
    {
        lib3d::hard::Manager::add_hardware(&hardware);
        hardware.set_mode(window_.get_window(), {"No (Window mode)", "640", "480", "None"});
    }
    ~MaterialStage() { lib3d::hard::Manager::remove_hardware(&hardware); }
    MaterialStage(const MaterialStage&) = delete;
    MaterialStage& operator=(const MaterialStage&) = delete;

    // Runs the pumps until a pass finds nothing pending (the background
    // loader fills the pictures meanwhile).
    void realise()
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (lib3d::material::realise_pending() != 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "realisation never ends";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The pixels of level 0 of a texture the recording device made.
    static const std::vector<std::uint8_t>& pixels(lib3d::hard::Texture* texture, int level = 0)
    {
        return static_cast<lib3d::hard::recording::Texture*>(texture)->get_pixels(level);
    }

private:
    const bool offscreen_ = set_offscreen();
    Content content_;
    const animate::Soul::Creator souls_;
    const lib3d::hard::Manager::Creator devices_;
    WindowCreator window_{640, 480, false};

public:
    lib3d::hard::recording::Hardware hardware{"test adapter"};
};

// Parses a document held in text into the target through a Root element.
inline bool load_xml(const std::string& document, xml::Object& target, const char* root_name)
{
    resource::MemoryResource stream(std::vector<char>(document.begin(), document.end()));
    xml::StreamResource parser(&stream);
    xml::Root root(target, root_name);
    return parser.parse(root);
}

} // namespace norv::testing_support
