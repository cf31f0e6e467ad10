#pragma once
// What the Text node tests stand on: the text library started, the engine's
// log and resources over files held in memory beside Debian's DejaVu faces,
// the engine's and the text node types, and one recording device with a
// mode on an offscreen window. Scenes load under the root.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/application/window_creator.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/hard/recording/texture.h"
#include "norv/lib3d/hard/recording/vertex_buffer.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "norv/lib3d/render_context.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"

namespace norv::lib3d::node::testing_support {

using Files = std::map<std::string, std::string>;

// fonts-dejavu-core (tools/setup.sh installs it).
inline std::string read_face(const char* file)
{
    const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        ADD_FAILURE() << "missing font " << path;
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The descriptions the tests name: white DejaVu Sans at 24 points plain,
// outlined in red 2 pixels wide and shadowed in green 2 pixels down-right,
// an atlas of score characters over the outlined one, and a bitmap font of
// 256 x 32 pixels with "A" 16 wide and "B" with a base skip.
inline Files font_files()
{
    return {
        {"data/fonts/dejavusans.ttf", read_face("DejaVuSans.ttf")},
        {"fonts/sans.font", "<TrueTypeFont Face='data/fonts/dejavusans.ttf' Size='24' Color='1 1 1'/>"},
        {"fonts/outlined.font", "<TrueTypeFont Face='data/fonts/dejavusans.ttf' Size='24' Color='1 1 1' "
                                "Outline='true' OutlineWidth='2' OutlineColor='1 0 0'/>"},
        {"fonts/shadowed.font", "<TrueTypeFont Face='data/fonts/dejavusans.ttf' Size='24' Color='1 1 1' "
                                "Shadow='true' ShadowOffset='2 2' ShadowColor='0 1 0'/>"},
        {"fonts/score.symdict",
         "<SymbolAtlas><Font Name='fonts/outlined.font'/><Dictionary Value='0123456789,.+-x%/'/></SymbolAtlas>"},
        {"fonts/plain.symdict",
         "<SymbolAtlas><Font Name='fonts/sans.font'/><Dictionary Value='0123456789'/></SymbolAtlas>"},
        {"fonts/bitmap.font", "<Font Height='32' Width='256' Size='32' Base='4'>"
                              "<Letter Code='65' X='0' Y='0' Width='16' BaseWidth='16'/>"
                              "<Letter Symbol='B' X='16' Y='8' Width='8' Height='24' BaseSkip='2' BaseWidth='12'/>"
                              "</Font>"},
    };
}

inline bool set_offscreen()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}

class Resources : public resource::Creator {
public:
    explicit Resources(Files files)
        : logs::Creator(String()),
          resource::Creator([files = std::move(files)] { return std::make_unique<norv::testing_support::RecordingSource>(files); })
    {
    }
};

// Members go in reverse: every node and font before the text library.
class TextStage : public ::testing::Test {
protected:
    TextStage()
    {
        hard::Manager::add_hardware(&hardware);
        hardware.set_mode(window_.get_window(), {"No (Window mode)", "640", "480", "None"});
    }
    ~TextStage() override
    {
        root.delete_children();
        hard::Manager::remove_hardware(&hardware);
    }

    // Serves the fonts and these files instead of what was served before.
    void serve(const Files& files)
    {
        Files all = font_files();
        for (const auto& [name, bytes] : files)
            all[name] = bytes;
        resources_.reset();
        resources_ = std::make_unique<Resources>(all);
    }

    // A scene of the elements (with the files beside it) under the root.
    Node* load(const std::string& elements, const Files& files = {})
    {
        Files all = files;
        all["one.scene"] = "<Scene>" + elements + "</Scene>";
        serve(all);
        return create_from_resource(Atom("loaded"), &root, FilesystemString("one.scene", true));
    }

    // The one Text of a scene of one element.
    Text& load_text(const std::string& element, const Files& files = {})
    {
        Node* scene = load(element, files);
        Text* text = scene->get_children().empty() ? nullptr : node_cast<Text>(scene->get_children().front());
        if (text == nullptr)
            throw Gluck("TextStage::load_text", "no Text in the scene");
        return *text;
    }

    // The items one pass of the root gives.
    std::vector<RenderItem> render()
    {
        RenderContext context;
        root.render_to_list(&hardware, context);
        return context.get_items();
    }

    static const hard::recording::VertexBuffer& buffer(const RenderItem& item)
    {
        return *static_cast<const hard::recording::VertexBuffer*>(item.vertex_buffer);
    }

    static const std::vector<std::uint8_t>& pixels(const hard::Texture* texture)
    {
        return static_cast<const hard::recording::Texture*>(texture)->get_pixels(0);
    }

private:
    const bool offscreen_ = set_offscreen();
    const TextLibrary text_library_;
    std::unique_ptr<Resources> resources_ = std::make_unique<Resources>(font_files());
    const animate::Soul::Creator souls_;
    const hard::Manager::Creator devices_;
    WindowCreator window_{640, 480, false};
    const EngineNodeTypes types_;
    const TextNodeTypes text_types_;

public:
    hard::recording::Hardware hardware{"test adapter"};
    RootNode root{"root"};
};

// Checks that a call throws norv::GluckBadResource with these texts.
template <class Call>
void expect_bad_resource(Call&& call, const std::string& what, const std::string& resource)
{
    try {
        call();
        ADD_FAILURE() << "no norv::GluckBadResource";
    } catch (const GluckBadResource& failure) {
        EXPECT_EQ(std::string(failure.get_what().begin(), failure.get_what().end()), what);
        const String& name = failure.get_resource().get_text();
        EXPECT_EQ(std::string(name.begin(), name.end()), resource);
    }
}

} // namespace norv::lib3d::node::testing_support
