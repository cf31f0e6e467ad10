// A font as the game loads it, described, with a symbol atlas's pages as the
// device holds them.
#include "font_command.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "norv/animate/soul.h"
#include "norv/application/window_creator.h"
#include "norv/core/gluck.h"
#include "norv/font/font_rep_cache.h"
#include "norv/font/proportional.h"
#include "norv/font/truetype.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/lib3d/node/text_library.h"
#include "platform/d3d9_gl.h"
#include "quobble/headless/png_file.h"

namespace quobble_tool {

using headless::write_png;
namespace {

const char where[] = "quobble_tool::font_command";

// Filled in by read_options() and then only read. The strings must outlive the Describer, which
// keeps a reference to pages.
struct Options {
    std::string name;
    // Kept apart from text so that --text with an empty TEXT still prints measures.
    bool measure = false;
    std::string text;
    // Empty means that no page files are wanted.
    std::string pages;
};

[[noreturn]] void usage()
{
    throw norv::Gluck(where, "usage: font NAME [--text TEXT] [--pages DIR]");
}

// Goes over the words once, and a flag takes the word after it whatever that is: "Big --text
// --pages" names the font Big and measures the text "--pages". A repeated flag overwrites its
// earlier value.
Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The bound check keeps ++i inside the list. A flag standing last fails it, is not taken
        // for a name because of its dashes, and ends in usage().
        if (argument == "--pages" && i + 1 < arguments.size()) {
            options.pages = arguments[++i];
        } else if (argument == "--text" && i + 1 < arguments.size()) {
            options.measure = true;
            options.text = arguments[++i];
        } else if (options.name.empty() && !argument.starts_with("--")) {
            // Takes one bare word; a second finds the name filled and goes to usage().
            options.name = argument;
        } else {
            usage();
        }
    }
    // Also catches an empty word given as the name, which leaves the name empty.
    if (options.name.empty())
        usage();
    return options;
}

std::string color_text(const TrueText::Color& color)
{
    // Four 32-bit numbers of up to 11 characters, three spaces and the end mark need 48 bytes at
    // most.
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d %d", color.a, color.r, color.g, color.b);
    return text;
}

// The page texture's pixels (0xAARRGGBB words) as RGBA bytes, rows top first.
void write_page(norv::lib3d::hard::Texture& texture, int width, int height, const std::string& path)
{
    // The bytes from one row to the next, set by lock(). Rows may be padded, so this need not
    // equal width * 4.
    int pitch = 0;
    const std::uint8_t* bits = texture.lock(0, pitch);
    if (bits == nullptr)
        throw norv::Gluck(where, "The page texture cannot be read");
    // The output has no padding between rows. The cast comes first so that the product is not
    // computed in int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With a pitch of 256 and a width of 60, pixel x 3, y 2 is read at 2 * 256 + 12 = 524
            // and written at (120 + 3) * 4 = 492.
            const std::uint8_t* in = bits + static_cast<std::ptrdiff_t>(y) * pitch + x * 4;
            std::uint8_t* out = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // A word lies in memory lowest byte first, so blue and red change places: 0x80102030
            // is stored as 30 20 10 80 and leaves as 10 20 30 80.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    // The pixels are copied by now, so an error while writing the file cannot leave the texture
    // locked.
    texture.unlock(0);
    write_png(path, width, height, pixels);
}

// The font's accept() picks the visit() for its kind, which prints the description. Both
// constructor arguments are held by reference and must outlive the visitor.
class Describer final : public norv::font::FontVisitor {
public:
    Describer(const norv::lib3d::hard::Hardware& device, const std::string& pages) : device_(device), pages_(pages)
    {
    }

    void visit(norv::lib3d::node::text::SymbolAtlas& font) override
    {
        std::printf("kind: symbolatlas\n");
        const norv::lib3d::node::text::SymbolAtlasTextures& textures = font.get_textures(&device_);
        std::printf("glyph page: %dx%d\n", textures.glyph_width, textures.glyph_height);
        if (textures.outline != nullptr)
            std::printf("outline page: %dx%d\n", textures.outline_width, textures.outline_height);
        else
            std::printf("outline page: none\n");
        if (pages_.empty())
            return;
        // The error_code overload reports a failure without throwing, and a folder that already
        // exists is no failure.
        std::error_code ignored;
        std::filesystem::create_directories(pages_, ignored);
        write_page(*textures.glyph, textures.glyph_width, textures.glyph_height, pages_ + "/glyph.png");
        if (textures.outline != nullptr)
            write_page(*textures.outline, textures.outline_width, textures.outline_height, pages_ + "/outline.png");
    }

    void visit(norv::font::TrueType& font) override
    {
        std::printf("kind: truetype\n");
        const TrueText::Font& library_font = font.get_font();
        std::printf("color: %s\n", color_text(library_font.get_color()).c_str());
        const TrueText::OutlineSettings& outline = library_font.outline();
        if (outline.enabled)
            std::printf("outline: %g %s\n", outline.width, color_text(outline.color).c_str());
        else
            std::printf("outline: off\n");
        const TrueText::ShadowSettings& shadow = library_font.shadow();
        if (shadow.enabled)
            std::printf("shadow: %d %d %s\n", shadow.offset_x, shadow.offset_y, color_text(shadow.color).c_str());
        else
            std::printf("shadow: off\n");
        // Comes last, so the settings are printed even when --pages then ends the command with an
        // error.
        refuse_pages();
    }

    void visit(norv::font::Proportional&) override
    {
        std::printf("kind: proportional\n");
        refuse_pages();
    }

private:
    // Shared by the kinds that have no page to write; does nothing unless a folder was given.
    void refuse_pages() const
    {
        if (!pages_.empty())
            throw norv::Gluck(where, "--pages takes a symbol atlas font");
    }

    const norv::lib3d::hard::Hardware& device_;
    const std::string& pages_;
};

// What a Text node in the font with its default parameters measures once
// the text is set as its "Text" attribute sets it.
void print_measures(const std::string& name, const std::string& text)
{
    // The node has no parent and lives only for this call. The width is taken from the text read
    // back from the node, so it measures what set_text() stored, not the raw argument.
    norv::lib3d::node::Text node(norv::Atom("font"), nullptr);
    node.set_font(norv::String(name.c_str()));
    node.set_text(norv::String(text.c_str()), true);
    std::printf("text width: %g\ntext height: %g\n", node.get_text_width(node.get_text()), node.get_text_height());
}

} // namespace

int font_command(const Arguments& arguments)
{
    // Read before any window or device exists, so a usage error costs nothing.
    const Options options = read_options(arguments);
    const norv::animate::Soul::Creator souls;
    const norv::lib3d::hard::Manager::Creator manager;
    norv::WindowCreator window(64, 64, false);
    const norv::lib3d::hard::directx8::Creator devices(norv::platform::d3d9::load_gl_runtime(true));
    // The list is checked before its first entry is taken below.
    if (norv::lib3d::hard::directx8::Creator::get_hardwares().empty())
        throw norv::Gluck(where, "No graphics device");
    norv::lib3d::hard::directx8::Hardware& hardware = *norv::lib3d::hard::directx8::Creator::get_hardwares()[0];
    // Fonts make their pages only on a device that works.
    if (!hardware.set_mode(window.get_window(), {"No (Window mode)", "0", "0", "None"}))
        throw norv::Gluck(where, "Could not set a mode");
    {
        // This block ends before stop_mode(), so the font handle and then the library are gone
        // while the device still has its mode.
        const norv::lib3d::node::TextLibrary text_library;
        const norv::lib3d::node::FontRepHandle font{norv::String(options.name.c_str())};
        Describer describer(hardware, options.pages);
        font.get().get_font().accept(describer);
        if (options.measure)
            print_measures(options.name, options.text);
    }
    hardware.stop_mode();
    return 0;
}

} // namespace quobble_tool
