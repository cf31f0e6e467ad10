// The game's fonts as data.pak holds them: every font description and symbol
// dictionary with the root of its kind over resources that exist, loaded
// through the engine's font cache on the recording device, and every
// generated bitmap font's letters inside its picture, inked and on one
// baseline.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/application/window_creator.h"
#include "norv/font/font_rep_cache.h"
#include "norv/font/font_stage.h"
#include "norv/font/proportional.h"
#include "norv/font/truetype.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/pictureformat/picture_loader.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/parser/document.h"
#include "packed_content.h"

namespace norv::testing_support {
namespace {

// Goes through the resource system, so a PackedContent must be alive during the call. A file that
// is missing, invalid or read short comes back as an empty vector, which callers treat as not
// packed.
std::vector<char> read_packed(const std::string& name)
{
    const auto stream = resource::open(FilesystemString(name.c_str(), true));
    if (!stream || !stream->is_valid())
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(stream->get_size()));
    if (stream->read(bytes.data(), static_cast<int>(bytes.size())) != stream->get_size())
        return {};
    return bytes;
}

// A packed XML document; its root is null when it is missing or malformed.
struct PackedDocument {
    explicit PackedDocument(const std::string& name)
        : bytes(read_packed(name)), document(bytes.data(), static_cast<int>(bytes.size()))
    {
    }

    // Must stay declared before document: members are initialised in declaration order, and
    // document is built from this buffer's pointer and size.
    std::vector<char> bytes;
    xml::parser::Document document;
};

// std::stoi throws on text that does not start with a number, so a malformed attribute ends the
// test instead of passing as zero.
int number(const xml::parser::Node& node, const char* name)
{
    return std::stoi(text(node.GetAttribute(name)));
}

// Every ".font" and ".symdict" of data.pak: the authored ones and the
// table's bitmap fonts.
std::vector<std::string> font_names(const std::vector<TableEntry>& table)
{
    std::vector<std::string> names;
    // Walks the content directory on disk, not the archive, so a font that was never packed is
    // still listed and then fails its test. A file fonts/a.font below that directory becomes
    // data/fonts/a.font.
    for (const auto& file : std::filesystem::recursive_directory_iterator(NORV_CONTENT_DATA)) {
        const std::string extension = file.path().extension().string();
        if (extension == ".font" || extension == ".symdict")
            names.push_back("data/" + std::filesystem::relative(file.path(), NORV_CONTENT_DATA).string());
    }
    for (const TableEntry& font : entries_of(table, "bitmapfont"))
        names.push_back(font.fields[0]);
    return names;
}

// The extension settles what a .symdict must hold; for the other names the root element itself
// chooses between the TrueType and the bitmap checks. Resources a description refers to are opened
// as well, so a dangling name fails here.
TEST(PackedFonts, every_description_has_the_root_of_its_kind_over_packed_resources)
{
    // Has to come before the first read, since it sets up the resource root and also supplies the
    // names table.
    PackedContent content;
    const std::vector<std::string> names = font_names(content.table);
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const PackedDocument font(name);
        const xml::parser::Node root = font.document.GetRoot();
        ASSERT_TRUE(root) << "not packed or not XML";
        const std::string kind = text(root.GetName());
        if (name.ends_with(".symdict")) {
            EXPECT_EQ(kind, "SymbolAtlas");
            EXPECT_FALSE(root.GetChild("Dictionary").GetAttributeW("Value").empty());
            const std::string over = text(root.GetChild("Font").GetAttribute("Name"));
            // The temporary document lives until the end of this full expression, so its bytes are
            // still there while the root's name is compared.
            EXPECT_EQ(text(PackedDocument(over).document.GetRoot().GetName()), "TrueTypeFont")
                << over << " is not a packed TrueType description";
        } else if (kind == "TrueTypeFont") {
            const std::string face = text(root.GetAttribute("Face"));
            EXPECT_FALSE(read_packed(face).empty()) << "face " << face << " is not packed";
            EXPECT_GT(std::stof(text(root.GetAttribute("Size"))), 0);
        } else {
            // Whatever is neither a dictionary nor a TrueType description has to be a bitmap font,
            // and one without letters is rejected.
            EXPECT_EQ(kind, "Font");
            EXPECT_FALSE(root.GetChildren("Letter").empty());
        }
    }
}

// The engine's font kinds as the Text node's visitor meets them.
class KindOf : public font::FontVisitor {
public:
    // accept() calls the overload for the font's concrete class, so exactly the matching pointer
    // is set and the others stay null. The pointers own nothing; the test uses them only while the
    // font's handle is alive.
    void visit(lib3d::node::text::SymbolAtlas& font) override { atlas = &font; }
    void visit(font::TrueType& font) override { truetype = &font; }
    void visit(font::Proportional& font) override { proportional = &font; }

    lib3d::node::text::SymbolAtlas* atlas = nullptr;
    font::TrueType* truetype = nullptr;
    font::Proportional* proportional = nullptr;
};

// The ink every outline and shadow of the game's art is drawn in.
const TrueText::Color ink{255, 42, 34, 56};

// Reads each root name from the XML first and then loads the same file through the cache, so the
// class the engine builds is compared with the kind the description declares.
TEST(PackedFonts, every_font_loads_through_the_font_cache_on_the_recording_device)
{
    ASSERT_TRUE(set_offscreen());
    const lib3d::node::TextLibrary library;
    PackedContent content;
    const lib3d::hard::Manager::Creator devices;
    WindowCreator window{640, 480, false};
    lib3d::hard::recording::Hardware device{"test adapter"};
    // The manager is given a pointer to a local object, so the device is taken out again below,
    // before it goes out of scope.
    lib3d::hard::Manager::add_hardware(&device);
    device.set_mode(window.get_window(), {"No (Window mode)", "640", "480", "None"});
    for (const std::string& name : font_names(content.table)) {
        SCOPED_TRACE(name);
        const std::string root = text(PackedDocument(name).document.GetRoot().GetName());
        // An engine exception is recorded as a failure of this one font, and the loop goes on to
        // the next name.
        try {
            // Lives for one pass of the loop, which releases the font before the next is loaded;
            // the cache count after the loop depends on that.
            const lib3d::node::FontRepHandle handle{String(name.c_str())};
            KindOf kind;
            handle.get().get_font().accept(kind);
            if (root == "SymbolAtlas") {
                ASSERT_NE(kind.atlas, nullptr);
                // Asking for the textures with the recording device makes the atlas provide its
                // glyph page without a real graphics adapter.
                const auto& pages = kind.atlas->get_textures(&device);
                EXPECT_NE(pages.glyph, nullptr);
                EXPECT_FALSE(kind.atlas->get_glyph_records()->glyphs.empty());
            } else if (root == "TrueTypeFont") {
                ASSERT_NE(kind.truetype, nullptr);
                const TrueText::Font& font = kind.truetype->get_font();
                EXPECT_EQ(font.get_color().a, 255);
                // Outline and shadow are optional, so their colour matters only where the effect
                // is enabled.
                if (font.outline().enabled) {
                    EXPECT_EQ(font.outline().color, ink);
                }
                if (font.shadow().enabled) {
                    EXPECT_EQ(font.shadow().color, ink);
                }
            } else {
                ASSERT_NE(kind.proportional, nullptr);
                EXPECT_GT(kind.proportional->get_symbol(u'A').base_width, 0);
            }
        } catch (const Gluck& gluck) {
            ADD_FAILURE() << text(gluck.get_where()) << ": " << text(gluck.get_what());
        }
    }
    lib3d::hard::Manager::remove_hardware(&device);
    // Every handle has been destroyed by now, so an entry still cached would mean that something
    // kept a reference to a font.
    EXPECT_EQ(lib3d::node::FontRepHandle::cached_count(), 0u);
}

// A packed picture as the game's loader reads it: B, G, R, A bytes, the
// bottom row first, as textures take them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // x, y from the left-top corner, as the letters count.
    int alpha(int x, int y) const
    {
        // Rows are stored bottom first, so y is flipped, and alpha is the fourth byte of a pixel.
        // In a picture 4 wide and 2 high, (1, 0) is stored row 1 and byte (1 * 4 + 1) * 4 + 3 =
        // 23. There is no bounds check; callers keep x and y inside the picture.
        return pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4 + 3];
    }
};

// Returns a picture of size 0 by 0 with no pixels when loading fails or takes longer than a
// minute, so callers must check the width before they call alpha().
Picture load_picture(const std::string& base)
{
    pictureformat::PictureLoader loader{FilesystemString(base.c_str(), true)};
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Loading finishes in the background, so this polls; the deadline keeps a loader that never
    // gets ready from hanging the run.
    while (!loader.is_ready() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Picture picture;
    // The wait can also end by the deadline, so readiness is tested again before the loader is
    // asked for anything else.
    if (!loader.is_ready() || !loader.is_valid())
        return picture;
    picture.width = loader.get_width(0);
    picture.height = loader.get_height(0);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    loader.reset(0, 0);
    loader.unpack_scanlines(picture.pixels.data(), picture.width * 4, picture.height);
    return picture;
}

struct Rectangle {
    int code, x, y, width, height;

    // The right and bottom edges are exclusive: x = 10 with width 5 holds 10 to 14, so rectangles
    // that merely touch share no pixel.
    bool holds(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The lowest row of the rectangle with ink, -1 without ink.
int lowest_ink(const Picture& picture, const Rectangle& letter)
{
    // y grows downwards, so the scan starts at the bottom row and the first inked pixel found is
    // on the lowest inked row.
    for (int y = letter.y + letter.height - 1; y >= letter.y; --y) {
        for (int x = letter.x; x < letter.x + letter.width; ++x) {
            if (picture.alpha(x, y) > 0)
                return y;
        }
    }
    return -1;
}

bool is_power_of_two(int n)
{
    // n & (n - 1) clears the lowest set bit: 256 & 255 is 0, while 96 & 95 leaves 64. Zero would
    // pass that mask, hence the n > 0 test.
    return n > 0 && (n & (n - 1)) == 0;
}

// For each font the description is checked against the decoded picture, first letter by letter,
// then on the shared baseline, and last pixel by pixel over the whole picture.
TEST(GeneratedContent, every_bitmap_font_has_its_letters_inked_inside_its_picture_on_one_baseline)
{
    PackedContent content;
    const auto fonts = entries_of(content.table, "bitmapfont");
    ASSERT_FALSE(fonts.empty());
    for (const TableEntry& entry : fonts) {
        SCOPED_TRACE(entry.fields[0]);
        const PackedDocument font(entry.fields[0]);
        const xml::parser::Node root = font.document.GetRoot();
        ASSERT_TRUE(root);
        const Picture picture = load_picture(base_name(entry.fields[1]));
        // Stops the test here, because the ink scans below would index an empty pixel buffer.
        ASSERT_GT(picture.width, 0) << entry.fields[1] << " does not load";
        EXPECT_EQ(number(root, "Width"), picture.width);
        EXPECT_EQ(number(root, "Height"), picture.height);
        EXPECT_TRUE(is_power_of_two(picture.width) && is_power_of_two(picture.height));
        const int base = number(root, "Base");

        std::map<int, Rectangle> letters;
        for (const xml::parser::Node& row : root.GetChildren("Letter")) {
            const Rectangle letter{number(row, "Code"), number(row, "X"), number(row, "Y"), number(row, "Width"),
                                   number(row, "Height")};
            SCOPED_TRACE(letter.code);
            EXPECT_TRUE(letter.x >= 0 && letter.y >= 0 && letter.x + letter.width <= picture.width &&
                        letter.y + letter.height <= picture.height)
                << "lies outside the picture";
            EXPECT_GT(number(row, "BaseWidth"), 0);
            // Only the space may be blank; code 0 must show ink like the other letters.
            if (letter.code != ' ') {
                EXPECT_GE(lowest_ink(picture, letter), 0) << "holds no ink";
            }
            letters.emplace(letter.code, letter);
        }
        // Covers the printable ASCII range, codes 32 to 126.
        for (int code = ' '; code <= '~'; ++code)
            EXPECT_TRUE(letters.contains(code)) << "no letter for " << static_cast<char>(code);
        EXPECT_TRUE(letters.contains(0)) << "no letter for characters the font lacks";

        // Letters whose glyphs sit on the baseline end their ink one row above
        // it, Base + 1 rows above their rectangles' bottoms.
        for (const char flat : {'H', 'E', 'x', '1'}) {
            const Rectangle& letter = letters.at(flat);
            // With y = 10, height = 20 and Base = 4 the rectangle's bottom row is 29 and the ink
            // must end on row 24, which is Base + 1 = 5 rows higher.
            EXPECT_EQ(lowest_ink(picture, letter), letter.y + letter.height - base - 2) << flat;
        }
        const Rectangle& g = letters.at('g');
        EXPECT_GT(lowest_ink(picture, g), g.y + g.height - base - 2) << "g reaches below the baseline";

        // Every pixel of ink belongs to one letter, so no letter shows a piece
        // of its neighbour.
        std::string stray;
        // Both loops stop at the first stray pixel, so a bad picture gives one message and not
        // thousands.
        for (int y = 0; y < picture.height && stray.empty(); ++y) {
            for (int x = 0; x < picture.width && stray.empty(); ++x) {
                // Collects distinct corners, not codes, so two codes sharing one rectangle count
                // once. An inked pixel with 0 places lies outside all letters, and one with 2 or
                // more lies where different rectangles overlap.
                std::set<std::pair<int, int>> places; // code 0 repeats another letter's place
                for (const auto& [code, letter] : letters) {
                    if (letter.holds(x, y))
                        places.emplace(letter.x, letter.y);
                }
                if (picture.alpha(x, y) > 0 && places.size() != 1)
                    stray = std::to_string(x) + ", " + std::to_string(y) + " lies in " +
                            std::to_string(places.size()) + " letters";
            }
        }
        EXPECT_EQ(stray, "") << "ink at a pixel that is not one letter's";
    }
}

} // namespace
} // namespace norv::testing_support
