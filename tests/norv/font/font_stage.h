#pragma once
// What the font tests stand on: the text library started, the engine's log
// and resources over files held in memory beside Debian's DejaVu faces, and
// one recording device with a mode on an offscreen window.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/application/window_creator.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/hard/recording/texture.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"

namespace norv::testing_support {

// fonts-dejavu-core (tools/setup.sh installs it).
inline std::string read_font(const char* file)
{
    const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        ADD_FAILURE() << "missing font " << path;
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline std::string text(const String& string)
{
    return {string.begin(), string.end()};
}

using Files = std::map<std::string, std::string>;

class FontContent : public resource::Creator {
public:
    explicit FontContent(Files files)
        : logs::Creator(String()),
          resource::Creator([files = with_faces(std::move(files))] { return std::make_unique<RecordingSource>(files); })
    {
    }

private:
    static Files with_faces(Files files)
    {
        files.emplace("data/fonts/dejavusans.ttf", read_font("DejaVuSans.ttf"));
        files.emplace("data/fonts/dejavusans-bold.ttf", read_font("DejaVuSans-Bold.ttf"));
        return files;
    }
};

inline bool set_offscreen()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}

// Members go in reverse: every font must be gone before the text library.
class FontStage {
public:
    explicit FontStage(Files files) : content_(std::move(files))
    {
        lib3d::hard::Manager::add_hardware(&hardware);
        hardware.set_mode(window_.get_window(), {"No (Window mode)", "640", "480", "None"});
    }
    ~FontStage() { lib3d::hard::Manager::remove_hardware(&hardware); }
    FontStage(const FontStage&) = delete;
    FontStage& operator=(const FontStage&) = delete;

    Window& get_window() { return window_.get_window(); }

    // Level 0 of a texture the recording device made.
    static const std::vector<std::uint8_t>& pixels(const lib3d::hard::Texture* texture)
    {
        return static_cast<const lib3d::hard::recording::Texture*>(texture)->get_pixels(0);
    }

private:
    const bool offscreen_ = set_offscreen();
    const lib3d::node::TextLibrary text_library_;
    FontContent content_;
    const lib3d::hard::Manager::Creator devices_;
    WindowCreator window_{640, 480, false};

public:
    lib3d::hard::recording::Hardware hardware{"test adapter"};
};

// Checks that a call throws norv::GluckBadResource with these texts.
template <class Call>
void expect_bad_resource(Call&& call, const std::string& where, const std::string& what, const std::string& resource)
{
    try {
        call();
        ADD_FAILURE() << "no norv::GluckBadResource; expected " << what;
    } catch (const GluckBadResource& gluck) {
        EXPECT_EQ(text(gluck.get_where()), where);
        EXPECT_EQ(text(gluck.get_what()), what);
        EXPECT_EQ(text(gluck.get_resource().get_text()), resource);
    }
}

} // namespace norv::testing_support
