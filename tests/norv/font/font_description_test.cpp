/*
 * Loads font descriptions, small XML texts held in memory, and checks what comes out of them: the
 * kind of font picked by the root element, the text library settings taken from a TrueType
 * description, the letter table of a proportional one, and the error raised by a broken one. A
 * case puts its description into a Files map, builds a FontStage over it and then constructs a
 * GenericFontRep by name. The stage has to come first and outlive the rep, as it supplies the
 * resources and the text library the font works with.
 */
#include <string>

#include <gtest/gtest.h>

#include "font_stage.h"
#include "norv/font/font_rep_cache.h"
#include "norv/font/generic_font_rep.h"
#include "norv/font/proportional.h"
#include "norv/font/truetype.h"
#include "norv/lib3d/node/text/symbol_atlas.h"

namespace norv::font {
namespace {

using testing_support::expect_bad_resource;
using testing_support::Files;
using testing_support::FontStage;
using testing_support::text;

// The name under which these tests store the description they load. One row of the error table
// also gives it as Face, so the XML text itself is read as a font face and refused.
constexpr const char* font_name = "data/fonts/test.font";

// Which kind a font's visitor was called for.
class KindName final : public FontVisitor {
public:
    void visit(lib3d::node::text::SymbolAtlas&) override { kind = "symbolatlas"; }
    void visit(TrueType&) override { kind = "truetype"; }
    void visit(Proportional&) override { kind = "proportional"; }

    std::string kind;
};

// Finds the kind by double dispatch: accept calls the visit overload that matches the font's real
// type, and that overload writes the string. If accept called nothing, the result would be empty
// and match no expected kind.
std::string kind_of(FontKind& font)
{
    KindName name;
    font.accept(name);
    return name.kind;
}

TEST(GenericFontRep, makes_the_kind_its_root_element_names)
{
    const struct {
        std::string description;
        std::string kind;
    } cases[] = {
        {R"(<Font Height="32" Width="256"><Letter Symbol="A" Width="10"/></Font>)", "proportional"},
        {R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="20"/>)", "truetype"},
        {R"(<?xml version="1.0"?><!-- a comment --><TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="9"/>)",
         "truetype"},
        {R"(<SymbolAtlas><Font Name="data/fonts/plain.font"/><Dictionary Value="012"/></SymbolAtlas>)",
         "symbolatlas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // Only the symbol atlas row refers to plain.font; in the others the extra file lies
        // unused. A new stage per row keeps the rows independent of each other.
        FontStage stage(Files{{font_name, c.description},
                         {"data/fonts/plain.font", R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="20"/>)"}});
        GenericFontRep rep(FilesystemString(font_name, true));
        EXPECT_EQ(kind_of(rep.get_font()), c.kind);
        const auto copy = rep.get_font().clone();
        EXPECT_EQ(kind_of(*copy), c.kind);
    }
}

TEST(GenericFontRep, refuses_each_broken_description_with_its_own_error)
{
    const std::string generic = "norv::font::GenericFontRep::GenericFontRep";
    const std::string truetype = "norv::font::TrueType::TrueType";
    const std::string proportional = "norv::font::Proportional::Proportional";
    const std::string face_reader = "norv::font::`anonymous-namespace'::faceReader";
    const std::string face_missing = "Failed to load TrueType font face.";
    // Many of these failures share one message, so where tells the stages apart: GenericFontRep
    // for text that does not parse or an unknown root, the kind's own constructor for contents it
    // refuses, faceReader for a face file that cannot be found.
    const struct {
        std::string description; // no file at all when "-"
        std::string where;
        std::string what;
        std::string resource;
    } cases[] = {
        {"-", generic, "load() failed", font_name},
        {"", generic, "load() failed", font_name},
        {"<Fonts Height=\"3\"/>", generic, "load() failed", font_name},
        {"<TrueTypeFont Face=\"data/fonts/dejavusans.ttf\" Size=\"2", generic, "load() failed", font_name},
        {"\x89PNG\r\n\x1a\n\0\0garbage", generic, "load() failed", font_name},
        {"<Font Height=\"32\"><Letter Symbol=\"A\"/>", generic, "load() failed", font_name},
        // A "Font" root is proportional whatever it carries.
        {R"(<Font Face="data/fonts/dejavusans.ttf" Size="20"/>)", proportional, "load() failed", font_name},
        {R"(<Font><Letter Symbol="AB"/></Font>)", proportional, "load() failed", font_name},
        {R"(<Font><Letter Symbol=""/></Font>)", proportional, "load() failed", font_name},
        {R"(<Font><Letter Code="x"/></Font>)", proportional, "load() failed", font_name},
        {R"(<Font><Letter Kerning="2"/></Font>)", proportional, "load() failed", font_name},
        {R"(<Font><Glyph/></Font>)", proportional, "load() failed", font_name},
        {R"(<Font Base="low"/>)", proportional, "load() failed", font_name},
        // Sizes the scale would divide by.
        {R"(<Font Height="0" Width="16"/>)", proportional, "load() failed", font_name},
        {R"(<Font Height="16" Width="-4"/>)", proportional, "load() failed", font_name},
        {R"(<Font Height="16" Width="16" Size="0"/>)", proportional, "load() failed", font_name},
        {R"(<Font Height="16" Width="16" Size="1e400"/>)", proportional, "load() failed", font_name},
        {R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Weight="3"/>)", truetype, "load() failed", font_name},
        {R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf"><Font/></TrueTypeFont>)", truetype, "load() failed",
         font_name},
        {R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Outline="yes"/>)", truetype, "load() failed", font_name},
        {R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Color="1 0"/>)", truetype, "load() failed", font_name},
        {R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" ShadowOffset="1e39 0"/>)", truetype, "load() failed",
         font_name},
        // The text library refuses the size or the face's bytes.
        {R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="1e39"/>)", truetype, "load() failed", font_name},
        {R"(<TrueTypeFont Face="data/fonts/test.font" Size="20"/>)", truetype, "load() failed", font_name},
        {R"(<TrueTypeFont Face="Data\Fonts\None.ttf" Size="20"/>)", face_reader, face_missing, "data/fonts/none.ttf"},
        {R"(<TrueTypeFont Size="20"/>)", face_reader, face_missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        Files files;
        // A dash leaves the map without the file, while an empty string adds a file of zero
        // length; both have to end in the same error.
        if (c.description != "-")
            files.emplace(font_name, c.description);
        FontStage stage(files);
        testing::internal::CaptureStdout();
        // The rep is built inside the callable because the constructor is what throws, and the
        // exception has to arise within the helper's try block.
        expect_bad_resource([] { GenericFontRep rep(FilesystemString(font_name, true)); }, c.where, c.what,
                            c.resource);
        testing::internal::GetCapturedStdout();
    }
}

// One set of attributes and the settings expected from them. Colours are written alpha first, then
// red, green and blue, while the attribute gives red, green and blue as fractions: 1 0.5 0 becomes
// 255, 255, 127, 0, since 0.5 times 255 is 127.5 and the fraction is cut off. Shadow offsets are
// cut toward zero as well, so 2.9 gives 2 and -1.9 gives -1, not -2.
struct TrueTypeCase {
    std::string attributes;
    TrueText::Color color;
    bool outline;
    float outline_width;
    TrueText::Color outline_color;
    bool shadow;
    int shadow_x, shadow_y;
    TrueText::Color shadow_color;
};

TEST(TrueType, builds_the_text_library_font_from_its_attributes)
{
    // Expected values for settings a row leaves alone: opaque black for the font, opaque white for
    // the outline and black at alpha 127 for the shadow.
    const TrueText::Color black{255, 0, 0, 0};
    const TrueText::Color white{255, 255, 255, 255};
    const TrueText::Color half_shadow{127, 0, 0, 0};
    const TrueTypeCase cases[] = {
        // Untouched settings keep the text library's own.
        {R"(Color="1 0.5 0")", {255, 255, 127, 0}, false, 1.0f, white, false, 0, 0, half_shadow},
        {R"(Outline="true" OutlineWidth="2.5" OutlineColor="0 0 1")", black, true, 2.5f, {255, 0, 0, 255}, false, 0,
         0, half_shadow},
        {R"(Shadow="1" ShadowOffset="2.9 -1.9" ShadowColor="0.2 0.4 0.6")", black, false, 1.0f, white, true, 2, -1,
         {255, 51, 102, 153}},
        // Channels beyond 0-1 saturate.
        {R"(Color="2 -1 1e39")", {255, 255, 0, 255}, false, 1.0f, white, false, 0, 0, half_shadow},
        // Off flags keep the settings off whatever else is given.
        {R"(Outline="False" OutlineWidth="3" Shadow="FALSE" ShadowOffset="4 4")", black, false, 1.0f, white, false,
         0, 0, half_shadow},
    };
    for (const TrueTypeCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        FontStage stage(Files{
            {font_name, R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="24" )" + c.attributes + "/>"}});
        GenericFontRep rep(FilesystemString(font_name, true));
        // The cast to a reference throws std::bad_cast for another kind of font, which ends the
        // test before any setting is read.
        auto& truetype = dynamic_cast<TrueType&>(rep.get_font());
        const TrueText::Font& font = truetype.get_font();
        EXPECT_EQ(font.get_size(), 24.0f);
        EXPECT_EQ(font.get_color(), c.color);
        EXPECT_EQ(font.outline().enabled, c.outline);
        EXPECT_EQ(font.outline().width, c.outline_width);
        EXPECT_EQ(font.outline().color, c.outline_color);
        EXPECT_EQ(font.shadow().enabled, c.shadow);
        EXPECT_EQ(font.shadow().offset_x, c.shadow_x);
        EXPECT_EQ(font.shadow().offset_y, c.shadow_y);
        EXPECT_EQ(font.shadow().color, c.shadow_color);
        EXPECT_EQ(text(truetype.get_description().face), "data/fonts/dejavusans.ttf");
        // A copy shares the text library font.
        const auto copy = truetype.copy();
        EXPECT_EQ(copy->get_font().get_face_id(), font.get_face_id());
        // Comparing addresses is stricter than comparing values: it shows that the copy holds the
        // very same object and not an equal one.
        EXPECT_EQ(&copy->get_font().impl(), &font.impl());
    }
}

TEST(Proportional, reads_letters_with_their_defaults_and_falls_back_on_lookup)
{
    FontStage stage(Files{{font_name, R"(<Font Height="32" Width="256" Base="5" Size="30">
        <Letter Symbol="C" X="1" Y="2" Width="10" Height="12" BaseSkip="-1" BaseWidth="11"/>
        <Letter Code="66" X="20" Width="9"/>
        <Letter Symbol="A" X="50" Width="5"/>
        <Letter Code="65601" X="40" Width="3"/>
        <Letter Symbol="B" X="30" Width="8" Height="0"/>
    </Font>)"}});
    GenericFontRep rep(FilesystemString(font_name, true));
    auto& font = dynamic_cast<Proportional&>(rep.get_font());
    EXPECT_EQ(font.get_height(), 32);
    EXPECT_EQ(font.get_width(), 256);
    EXPECT_EQ(font.get_base(), 5);
    EXPECT_EQ(font.get_size(), 30.0);

    // The expected symbols list code, x, y, width, height, base skip and base width. For A the
    // letter with X 50 is read first, then 65601 - 65536 = 65 names the same code again, so X 40
    // and width 3 win.
    const struct {
        std::uint16_t code;
        Symbol expected;
    } cases[] = {
        {u'C', {u'C', 1, 2, 10, 12, -1, 11}},
        // A later letter of the same code replaces the first; a height of 0
        // is the font's and a base width of 0 the letter's width.
        {u'B', {u'B', 30, 0, 8, 32, 0, 8}},
        // A code keeps its low 16 bits: 65601 is 'A' + 65536.
        {u'A', {u'A', 40, 0, 3, 32, 0, 3}},
        // No symbol and no code 0: the all-zero symbol.
        {u'Z', {}},
    };
    for (const auto& c : cases) {
        const Symbol& symbol = font.get_symbol(c.code);
        EXPECT_EQ(symbol.code, c.expected.code) << c.code;
        EXPECT_EQ(symbol.x, c.expected.x) << c.code;
        EXPECT_EQ(symbol.y, c.expected.y) << c.code;
        EXPECT_EQ(symbol.width, c.expected.width) << c.code;
        EXPECT_EQ(symbol.height, c.expected.height) << c.code;
        EXPECT_EQ(symbol.base_skip, c.expected.base_skip) << c.code;
        EXPECT_EQ(symbol.base_width, c.expected.base_width) << c.code;
    }
}

TEST(Proportional, falls_back_on_the_symbol_of_code_zero)
{
    // Here the table does have a code 0, so a missing code gives that letter instead of the
    // all-zero symbol.
    FontStage stage(Files{{font_name, R"(<Font><Letter Code="0" X="7" Width="4"/><Letter Code="65601" Width="2"/></Font>)"}});
    GenericFontRep rep(FilesystemString(font_name, true));
    const auto& font = dynamic_cast<Proportional&>(rep.get_font());
    // The defaults: Height 1, Width 1, Base 0, Size 1.
    EXPECT_EQ(font.get_height(), 1);
    EXPECT_EQ(font.get_width(), 1);
    EXPECT_EQ(font.get_size(), 1.0);
    // Q has no letter of its own and gets X 7 from code 0; its height is 1 because that letter
    // gives none and takes the font's default.
    EXPECT_EQ(font.get_symbol(u'Q').x, 7);
    EXPECT_EQ(font.get_symbol(u'Q').height, 1);
    EXPECT_EQ(font.get_symbol(u'A').width, 2);
    const auto copy = font.copy();
    EXPECT_EQ(copy->get_symbol(u'Q').x, 7);
}

} // namespace
} // namespace norv::font
