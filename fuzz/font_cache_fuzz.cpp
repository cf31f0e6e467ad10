// Reads any bytes as a font description (first byte even) or as a symbol
// atlas definition (odd) through the font cache, beside DejaVu faces and
// fonts of each kind that it may name, and draws the atlas pages on a
// recording device. Everything a bad file does must end in the engine's
// exception, and every font must be gone once its handles are.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "norv/application/window_creator.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/font/font_rep_cache.h"
#include "norv/font/proportional.h"
#include "norv/font/truetype.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "truetext/library.h"

namespace {

std::string read_face(const char* file)
{
    std::ifstream stream(std::string("/usr/share/fonts/truetype/dejavu/") + file, std::ios::binary);
    if (!stream)
        std::abort();
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

bool set_offscreen()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return true;
}

// One device with a mode; its pages stay small so that each input is quick.
struct Engine {
    Engine()
    {
        norv::lib3d::hard::Manager::add_hardware(&hardware);
        hardware.set_mode(window.get_window(), {"No (Window mode)", "320", "240", "None"});
        hardware.set_max_texture_size(1024);
    }

    bool offscreen = set_offscreen();
    norv::logs::Creator logs{"fuzz"};
    norv::lib3d::hard::Manager::Creator devices;
    norv::WindowCreator window{320, 240, false};
    norv::lib3d::hard::recording::Hardware hardware{"fuzz adapter"};
    const std::string sans = read_face("DejaVuSans.ttf");
    const std::string bold = read_face("DejaVuSans-Bold.ttf");
};

norv::testing_support::RecordingSource::Contents files(const Engine& engine, const std::uint8_t* data,
                                                       std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    return {
        {"data/fonts/fuzz.font", input},
        {"data/fonts/fuzz.symdict", input},
        {"data/fonts/dejavusans.ttf", engine.sans},
        {"data/fonts/dejavusans-bold.ttf", engine.bold},
        {"data/fonts/plain.font", R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="12"/>)"},
        {"data/fonts/outlined.font",
         R"(<TrueTypeFont Face="data/fonts/dejavusans-bold.ttf" Size="10" Outline="1" OutlineWidth="1.5"/>)"},
        {"data/fonts/bitmap.font", R"(<Font Height="16" Width="64"><Letter Symbol="0" Width="8"/></Font>)"},
        {"data/fonts/score.symdict",
         R"(<SymbolAtlas><Font Name="data/fonts/outlined.font"/><Dictionary Value="0123"/></SymbolAtlas>)"},
    };
}

// Asks each kind what its text implementation would.
class Reader final : public norv::font::FontVisitor {
public:
    explicit Reader(const norv::lib3d::hard::Hardware& device) : device_(device) {}

    void visit(norv::lib3d::node::text::SymbolAtlas& font) override
    {
        font.get_glyph_records();
        font.get_textures(&device_);
        if (font.has_outline())
            font.get_outline_records();
    }
    void visit(norv::font::TrueType& font) override { font.get_font().get_max_advance(); }
    void visit(norv::font::Proportional& font) override { font.get_symbol(u'0'); }

private:
    const norv::lib3d::hard::Hardware& device_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine engine;
    if (size == 0)
        return 0;
    // A library of its own per input: the faces it registers go with it.
    TrueText::init();
    {
        const norv::resource::Creator resources([contents = files(engine, data + 1, size - 1)] {
            return std::unique_ptr<norv::resource::Source>(
                std::make_unique<norv::testing_support::RecordingSource>(contents));
        });
        try {
            Reader reader(engine.hardware);
            if (data[0] % 2 == 0) {
                const norv::lib3d::node::FontRepHandle font(norv::String("data/fonts/fuzz.font"));
                font.get().get_font().accept(reader);
                font.get().get_font().clone()->accept(reader);
            } else {
                norv::lib3d::node::text::SymbolAtlas font(
                    norv::FilesystemString("data/fonts/fuzz.symdict", true));
                font.accept(reader);
            }
        } catch (const norv::Gluck&) {
            // Refused, which is all we ask.
        }
    }
    if (norv::lib3d::node::FontRepHandle::cached_count() != 0 ||
        norv::lib3d::node::text::SymbolAtlas::cached_count() != 0)
        std::abort();
    TrueText::shutdown();
    return 0;
}
