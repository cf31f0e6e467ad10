/*
 * Builds symbol atlases from XML definitions naming a TrueType font and a dictionary of
 * characters, then checks the texture pages they pack. For sizes, glyph records and pixels the
 * yardstick is the text library itself: a test opens the same font through a FontRepHandle, packs
 * the same dictionary with a GlyphAtlasSet and compares. Other tests cover the sharing of reps by
 * name, textures made and dropped as devices come and go, and definitions or pages that are
 * refused. An atlas needs a FontStage alive around it, and refusals are also checked to leave both
 * caches empty.
 */
#include "norv/lib3d/node/text/symbol_atlas.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "font_stage.h"
#include "norv/core/expect_gluck.h"
#include "norv/font/font_rep_cache.h"
#include "norv/font/truetext_error.h"
#include "norv/font/truetype.h"
#include "truetext/atlas.h"

namespace norv::lib3d::node::text {
namespace {

using testing_support::expect_bad_resource;
using testing_support::expect_gluck;
using testing_support::Files;
using testing_support::FontStage;
using testing_support::text;

// The where texts of the errors are compared whole, so these have to match the thrown ones to the
// letter.
constexpr const char* rep_where = "norv::lib3d::node::text::SymbolAtlasRep::SymbolAtlasRep";
constexpr const char* visitor_where =
    "norv::lib3d::node::text::SymbolAtlasRep::{ctor}::TrueTypeExtractorVisitor::Visit";
constexpr const char* textures_where = "norv::HardwareDependentObject<class norv::lib3d::hard::Manager,struct "
                                       "norv::lib3d::node::text::SymbolAtlasTextures>::find_data";

// DejaVuSans at 18 points: its largest advance, 34 pixels, starts a page at
// 64 x 64.
const std::string plain = R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="18" Color="1 0.5 0"/>)";
const std::string outlined =
    R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="18" Outline="1" OutlineWidth="2" OutlineColor="0 0 1"/>)";
// At 23 points the ten digits pack into exactly the 64 rows of the first
// page.
const std::string snug = R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="23"/>)";
const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string letters = upper + "abcdefghijklmnopqrstuvwxyz";

// Puts both strings into the XML as they are, without escaping, so they must hold no double quote,
// ampersand or less-than sign.
std::string atlas(const std::string& font, const std::string& dictionary)
{
    return R"(<SymbolAtlas><Font Name=")" + font + R"("/><Dictionary Value=")" + dictionary + R"("/></SymbolAtlas>)";
}

// Turns each byte into one UTF-16 unit, which is right for ASCII only; a character of several
// UTF-8 bytes would come out as several wrong units.
std::u16string wide(const std::string& ascii)
{
    return {ascii.begin(), ascii.end()};
}

// The text library's own drawing of the page into a cleared buffer.
std::vector<std::uint8_t> reference(const TrueText::GlyphAtlas& atlas, const std::string& dictionary, int width,
                                    int height)
{
    // Four bytes a pixel with rows that follow each other directly, so a 64 x 64 page takes 16384
    // bytes and a row 256. The width is widened before the multiplication, which keeps the product
    // from overflowing int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
    atlas.set_page_width(width);
    atlas.set_text(wide(dictionary));
    atlas.draw({pixels.data(), TrueText::PF_ARGB_WORD, width * 4, width, height});
    return pixels;
}

// The result belongs to the rep behind the handle, so a caller keeps the handle in a named
// variable for as long as it uses the font. A font of another kind makes the cast throw
// std::bad_cast.
const TrueText::Font& truetype_font(const FontRepHandle& handle)
{
    return dynamic_cast<font::TrueType&>(handle.get().get_font()).get_font();
}

TEST(SymbolAtlas, grows_its_pages_the_width_first_until_the_dictionary_fits)
{
    // Sides double in turn, the width first: 64x64, 128x64, 128x128, 256x128. The capitals alone
    // need one step, both cases of letters two and the outlined letters three on the outline page.
    // An expected outline size of 0 stands for a font without an outline page.
    const struct {
        std::string font;
        std::string dictionary;
        int glyph_width, glyph_height, outline_width, outline_height;
    } cases[] = {
        {plain, "0123456789", 64, 64, 0, 0},
        {plain, upper, 128, 64, 0, 0},
        {plain, letters, 128, 128, 0, 0},
        // A page the glyphs fill exactly is kept.
        {snug, "0123456789", 64, 64, 0, 0},
        // Stroked glyphs are larger and their rows taller.
        {outlined, "0123456789", 64, 64, 64, 64},
        {outlined, letters, 128, 128, 256, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font + " " + c.dictionary);
        FontStage stage(Files{{"data/fonts/score.font", c.font},
                              {"data/fonts/score.symdict", atlas("data/fonts/score.font", c.dictionary)}});
        const SymbolAtlas font(FilesystemString("data/fonts/score.symdict", true));
        const SymbolAtlasTextures& textures = font.get_textures(&stage.hardware);
        EXPECT_EQ(textures.glyph_width, c.glyph_width);
        EXPECT_EQ(textures.glyph_height, c.glyph_height);
        EXPECT_EQ(textures.glyph->get_width(), c.glyph_width);
        EXPECT_EQ(textures.glyph->get_height(), c.glyph_height);
        EXPECT_EQ(font.has_outline(), c.outline_width != 0);
        EXPECT_EQ(textures.outline != nullptr, c.outline_width != 0);
        EXPECT_EQ(textures.outline_width, c.outline_width);
        EXPECT_EQ(textures.outline_height, c.outline_height);

        // The packed glyphs fit the page, and would not have fitted the
        // page one step smaller.
        const FontRepHandle handle(String("data/fonts/score.font"));
        // An advance above 32 and up to 64 makes 64 the first side for each row, the 23-point font
        // included, so the expected sizes start from one known page.
        EXPECT_GT(truetype_font(handle).get_max_advance(), 32.0f);
        EXPECT_LE(truetype_font(handle).get_max_advance(), 64.0f);
        // Packed afresh from the font, apart from the atlas under test, at the page width that
        // atlas settled on. The width decides where rows break, so the records are compared at the
        // same one.
        TrueText::GlyphAtlasSet set(truetype_font(handle));
        const TrueText::GlyphAtlas glyphs = set.get_glyph_atlas();
        glyphs.set_text(wide(c.dictionary));
        glyphs.set_page_width(c.glyph_width);
        EXPECT_LE(glyphs.get_size().width, c.glyph_width);
        EXPECT_LE(glyphs.get_size().height, c.glyph_height);
        EXPECT_EQ(font.get_glyph_records()->glyphs, glyphs.get_records()->glyphs);
        if (c.outline_width != 0) {
            const TrueText::GlyphAtlas outline = set.get_outline_atlas();
            outline.set_text(wide(c.dictionary));
            outline.set_page_width(c.outline_width);
            EXPECT_LE(outline.get_size().width, c.outline_width);
            EXPECT_LE(outline.get_size().height, c.outline_height);
            EXPECT_EQ(font.get_outline_records()->glyphs, outline.get_records()->glyphs);
        } else {
            EXPECT_EQ(font.get_outline_records(), nullptr);
        }
    }
}

// A stroked glyph wider than the page but not taller widens the page: the
// glyph would otherwise be packed past the page's right edge.
TEST(SymbolAtlas, widens_a_page_for_a_glyph_wider_than_it)
{
    // The stroke of 24 makes the W wider than 64 but leaves it within 64 rows, so a check of the
    // height alone would accept the first page.
    const std::string wide_stroke =
        R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="18" Outline="1" OutlineWidth="24"/>)";
    FontStage stage(Files{{"data/fonts/score.font", wide_stroke},
                          {"data/fonts/score.symdict", atlas("data/fonts/score.font", "W")}});
    const SymbolAtlas font(FilesystemString("data/fonts/score.symdict", true));
    const SymbolAtlasTextures& textures = font.get_textures(&stage.hardware);
    EXPECT_EQ(textures.glyph_width, 64);
    EXPECT_EQ(textures.glyph_height, 64);
    EXPECT_EQ(textures.outline_width, 128);
    EXPECT_EQ(textures.outline_height, 64);

    const FontRepHandle handle(String("data/fonts/score.font"));
    TrueText::GlyphAtlasSet set(truetype_font(handle));
    const TrueText::GlyphAtlas outline = set.get_outline_atlas();
    outline.set_text(u"W");
    // Packed at the first page's width, the glyph exceeds 64 across but not down, which is why the
    // expected page is 128x64 and not 64x128.
    outline.set_page_width(64);
    EXPECT_GT(outline.get_size().width, 64);
    EXPECT_LE(outline.get_size().height, 64);
    EXPECT_EQ(FontStage::pixels(textures.outline.get()), reference(outline, "W", 128, 64));
}

TEST(SymbolAtlas, draws_each_page_as_the_text_library_draws_it_into_a_cleared_buffer)
{
    FontStage stage(Files{{"data/fonts/score.font", outlined},
                          {"data/fonts/score.symdict", atlas("data/fonts/score.font", "0123456789,.+-x%/")}});
    const SymbolAtlas font(FilesystemString("Data\\Fonts\\Score.symdict", true));
    const SymbolAtlasTextures& textures = font.get_textures(&stage.hardware);

    const FontRepHandle handle(String("data/fonts/score.font"));
    TrueText::GlyphAtlasSet set(truetype_font(handle));
    const std::vector<std::uint8_t> glyphs =
        reference(set.get_glyph_atlas(), "0123456789,.+-x%/", textures.glyph_width, textures.glyph_height);
    const std::vector<std::uint8_t> outline =
        reference(set.get_outline_atlas(), "0123456789,.+-x%/", textures.outline_width, textures.outline_height);
    EXPECT_EQ(FontStage::pixels(textures.glyph.get()), glyphs);
    EXPECT_EQ(FontStage::pixels(textures.outline.get()), outline);
    // Ink in the font colour, black, and the outline colour, blue (bytes
    // blue, green, red, alpha).
    const auto has_pixel = [](const std::vector<std::uint8_t>& pixels, std::vector<std::uint8_t> pixel) {
        // Steps through whole pixels from offset 0, so a match cannot straddle two neighbours; the
        // bound leaves room for four bytes and an empty buffer gives false.
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            if (std::equal(pixel.begin(), pixel.end(), pixels.begin() + static_cast<std::ptrdiff_t>(i)))
                return true;
        }
        return false;
    };
    // Two blank pages would also compare equal, so finding opaque ink shows that something was
    // drawn.
    EXPECT_TRUE(has_pixel(glyphs, {0, 0, 0, 255}));
    EXPECT_TRUE(has_pixel(outline, {255, 0, 0, 255}));

    // The flag picks the page, false for the glyphs and true for the outline; the slot receives a
    // bare pointer to a texture that the atlas keeps owning.
    TextureSlot slot;
    font.set_texture(&stage.hardware, false, slot);
    EXPECT_EQ(slot.texture, textures.glyph.get());
    EXPECT_TRUE(slot.has_alpha);
    TextureSlot outline_slot;
    font.set_texture(&stage.hardware, true, outline_slot);
    EXPECT_EQ(outline_slot.texture, textures.outline.get());
    EXPECT_TRUE(outline_slot.has_alpha);
}

TEST(SymbolAtlas, shares_one_rep_per_name_and_deletes_it_with_the_last_handle)
{
    // Both definitions have the same contents and differ in name alone, which lets the test show
    // that sharing goes by name.
    FontStage stage(Files{{"data/fonts/score.font", plain},
                          {"data/fonts/score.symdict", atlas("data/fonts/score.font", "0123")},
                          {"data/fonts/other.symdict", atlas("data/fonts/score.font", "0123")}});
    {
        const SymbolAtlas first(FilesystemString("data/fonts/score.symdict", true));
        const SymbolAtlas second(FilesystemString("DATA/FONTS/SCORE.SYMDICT", false));
        const auto clone = first.clone();
        const SymbolAtlas other(FilesystemString("data/fonts/other.symdict", true));
        EXPECT_EQ(&first.get_textures(&stage.hardware), &second.get_textures(&stage.hardware));
        EXPECT_EQ(&dynamic_cast<const SymbolAtlas&>(*clone).get_textures(&stage.hardware),
                  &first.get_textures(&stage.hardware));
        EXPECT_NE(&other.get_textures(&stage.hardware), &first.get_textures(&stage.hardware));
        // Four atlas objects are alive, but first, second and the clone share score.symdict, so
        // the cache counts that and other.symdict.
        EXPECT_EQ(SymbolAtlas::cached_count(), 2u);
        // Both atlases hold one font.
        EXPECT_EQ(FontRepHandle::cached_count(), 1u);
    }
    // The inner block has closed and its atlases are gone; the font entry goes too, as they were
    // what held it.
    EXPECT_EQ(SymbolAtlas::cached_count(), 0u);
    EXPECT_EQ(FontRepHandle::cached_count(), 0u);
}

TEST(SymbolAtlas, follows_the_devices_that_come_and_go)
{
    FontStage stage(Files{{"data/fonts/score.font", plain},
                          {"data/fonts/score.symdict", atlas("data/fonts/score.font", "0123")}});
    const SymbolAtlas font(FilesystemString("data/fonts/score.symdict", true));
    EXPECT_NE(font.get_textures(&stage.hardware).glyph, nullptr);

    // The atlas outlives the device's registration. Removal drops the textures made for it, after
    // which a lookup throws instead of returning null.
    hard::Manager::remove_hardware(&stage.hardware);
    expect_gluck([&] { font.get_textures(&stage.hardware); }, textures_where, "Data not found");
    TextureSlot slot;
    expect_gluck([&] { font.set_texture(&stage.hardware, false, slot); }, textures_where, "Data not found");
    // Registering the device again makes a new set for the atlas that already exists. It also
    // restores what the stage's destructor expects to remove.
    hard::Manager::add_hardware(&stage.hardware);
    EXPECT_EQ(font.get_textures(&stage.hardware).glyph_width, 64);

    // A device without a mode cannot make textures and gets none.
    hard::recording::Hardware idle("idle adapter");
    hard::Manager::add_hardware(&idle);
    expect_gluck([&] { font.get_textures(&idle); }, textures_where, "Data not found");
    // The manager was given the address of a local, so it is taken out before idle is destroyed.
    hard::Manager::remove_hardware(&idle);
}

TEST(SymbolAtlas, takes_only_a_truetype_font_and_never_comes_back_to_itself)
{
    // The last two rows name themselves directly or by way of other.symdict. They have to end in
    // this error rather than load each other without end; the capitals in the first of them
    // resolve to the same name.
    const struct {
        std::string trace;
        Files files;
        std::string where;
        std::string what;
    } cases[] = {
        {"proportional",
         {{"data/fonts/bitmap.font", R"(<Font Height="16" Width="64"/>)"},
          {"data/fonts/score.symdict", atlas("data/fonts/bitmap.font", "0")}},
         visitor_where,
         "Symbol atlases cannot be generated over proportional fonts"},
        {"another atlas",
         {{"data/fonts/plain.font", plain},
          {"data/fonts/inner.symdict", atlas("data/fonts/plain.font", "0")},
          {"data/fonts/score.symdict", atlas("data/fonts/inner.symdict", "0")}},
         visitor_where,
         "Symbol atlases cannot be generated over another symbol atlas"},
        {"itself",
         {{"data/fonts/score.symdict", atlas("Data/Fonts/Score.symdict", "0")}},
         visitor_where,
         "Symbol atlases cannot be generated over another symbol atlas"},
        {"each other",
         {{"data/fonts/other.symdict", atlas("data/fonts/score.symdict", "0")},
          {"data/fonts/score.symdict", atlas("data/fonts/other.symdict", "0")}},
         visitor_where,
         "Symbol atlases cannot be generated over another symbol atlas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        FontStage stage(c.files);
        expect_gluck([] { SymbolAtlas font(FilesystemString("data/fonts/score.symdict", true)); }, c.where, c.what);
        // As a font of a Text node, through the font cache.
        expect_gluck([] { FontRepHandle font(String("data/fonts/score.symdict")); }, c.where, c.what);
        // A constructor that throws must leave no entry behind, or a later request for the name
        // would find a half-built rep.
        EXPECT_EQ(SymbolAtlas::cached_count(), 0u);
        EXPECT_EQ(FontRepHandle::cached_count(), 0u);
    }
}

TEST(SymbolAtlas, refuses_a_definition_that_does_not_load_with_its_name)
{
    const std::string refused = "Failed to load symbol atlas definition resource";
    // Damaged, incomplete and unexpected definitions share one error that names the definition.
    // The last two rows parse well but fail at the font, so the error comes from there and names
    // the font or the face instead.
    const struct {
        std::string definition; // no file when "-"
        std::string where;
        std::string what;
        std::string resource;
    } cases[] = {
        {"-", rep_where, refused, "data/fonts/score.symdict"},
        {"", rep_where, refused, "data/fonts/score.symdict"},
        {R"(<SymbolAtlas><Font Name="data/fonts/plain.font"/><Dictionary Val)", rep_where, refused,
         "data/fonts/score.symdict"},
        {"\xff\xfe<\0S\0\x01\x02garbage", rep_where, refused, "data/fonts/score.symdict"},
        {R"(<SymbolAtlas><Font Name="data/fonts/plain.font"/><Page/></SymbolAtlas>)", rep_where, refused,
         "data/fonts/score.symdict"},
        {R"(<SymbolAtlas><Font Name="data/fonts/plain.font" Size="3"/></SymbolAtlas>)", rep_where, refused,
         "data/fonts/score.symdict"},
        {R"(<SymbolAtlas Value="0"><Font Name="data/fonts/plain.font"/></SymbolAtlas>)", rep_where, refused,
         "data/fonts/score.symdict"},
        {R"(<SymbolAtlas><Dictionary Value="0"/></SymbolAtlas>)", rep_where, refused, "data/fonts/score.symdict"},
        {R"(<Atlas><Font Name="data/fonts/plain.font"/></Atlas>)", rep_where, refused, "data/fonts/score.symdict"},
        // The font's own failures.
        {atlas("data/fonts/none.font", "0"), "norv::font::GenericFontRep::GenericFontRep", "load() failed",
         "data/fonts/none.font"},
        {atlas("data/fonts/noface.font", "0"), "norv::font::`anonymous-namespace'::faceReader",
         "Failed to load TrueType font face.", "data/fonts/none.ttf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        Files files{{"data/fonts/plain.font", plain},
                    {"data/fonts/noface.font", R"(<TrueTypeFont Face="data/fonts/none.ttf" Size="18"/>)"}};
        if (c.definition != "-")
            files.emplace("data/fonts/score.symdict", c.definition);
        FontStage stage(files);
        testing::internal::CaptureStdout();
        expect_bad_resource([] { SymbolAtlas font(FilesystemString("data/fonts/score.symdict", true)); }, c.where,
                            c.what, c.resource);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(SymbolAtlas::cached_count(), 0u);
        EXPECT_EQ(FontRepHandle::cached_count(), 0u);
    }
}

// A page the device cannot take, or no device could, is refused before any
// texture is made.
TEST(SymbolAtlas, refuses_pages_beyond_the_largest_texture)
{
    // Every character of a plane has its record, the missing ones the
    // face's empty box.
    std::string huge_dictionary;
    // Runs from U+0800 to U+D7FF, the characters below the surrogates that take three bytes in
    // UTF-8: 53248 characters in 159744 bytes.
    for (char32_t c = 0x800; c < 0xD800; ++c) {
        // The shift binds tighter than the or. The bits are split 4, 6 and 6, so U+0800 becomes E0
        // A0 80.
        huge_dictionary += static_cast<char>(0xE0 | c >> 12);
        huge_dictionary += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        huge_dictionary += static_cast<char>(0x80 | (c & 0x3F));
    }
    // The message names the limit that was passed. The huge outline and huge size exceed 16384 and
    // are refused against it although the device takes only 4096, whereas the 4096x4096 page of
    // the huge dictionary is within 16384 and fails at the device's 1024.
    const struct {
        std::string trace;
        std::string font;
        std::string dictionary;
        int device_largest;
        std::string what;
    } cases[] = {
        {"small device", plain, upper, 64, "Symbol atlas page 128x64 exceeds the largest texture side 64"},
        {"huge outline", R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="18" Outline="1" OutlineWidth="1e39"/>)",
         "0", 4096, "Symbol atlas page 32768x16384 exceeds the largest texture side 16384"},
        {"huge size", R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="20000"/>)", "0", 4096,
         "Symbol atlas page 32768x32768 exceeds the largest texture side 16384"},
        {"huge dictionary", plain, huge_dictionary, 1024,
         "Symbol atlas page 4096x4096 exceeds the largest texture side 1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        FontStage stage(
            Files{{"data/fonts/score.font", c.font}, {"data/fonts/score.symdict", atlas("data/fonts/score.font", c.dictionary)}});
        // Set before the atlas is built, because the refusal comes from the constructor.
        stage.hardware.set_max_texture_size(c.device_largest);
        expect_gluck([] { SymbolAtlas font(FilesystemString("data/fonts/score.symdict", true)); }, rep_where, c.what);
        EXPECT_EQ(SymbolAtlas::cached_count(), 0u);
        EXPECT_EQ(FontRepHandle::cached_count(), 0u);
    }
}

// A repeated character keeps its first record: the page stays small.
TEST(SymbolAtlas, packs_a_dictionary_of_a_hundred_thousand_characters)
{
    std::string digits;
    for (int i = 0; i < 100000; ++i)
        digits += static_cast<char>('0' + i % 10);
    FontStage stage(
        Files{{"data/fonts/score.font", plain}, {"data/fonts/score.symdict", atlas("data/fonts/score.font", digits)}});
    const SymbolAtlas font(FilesystemString("data/fonts/score.symdict", true));
    // One record for each different character, not for each of the 100000.
    EXPECT_EQ(font.get_glyph_records()->glyphs.size(), 10u);
    const SymbolAtlasTextures& textures = font.get_textures(&stage.hardware);
    EXPECT_EQ(textures.glyph_width, 64);
    EXPECT_EQ(textures.glyph_height, 64);
    // The repeats are drawn at their own places, those past the page
    // clipped away.
    const FontRepHandle handle(String("data/fonts/score.font"));
    TrueText::GlyphAtlasSet set(truetype_font(handle));
    // The full string goes to the reference as well; ten digits alone would miss the repeats that
    // are drawn.
    EXPECT_EQ(FontStage::pixels(textures.glyph.get()), reference(set.get_glyph_atlas(), digits, 64, 64));
}

TEST(TrueTextError, becomes_a_gluck_with_the_message)
{
    // The message arrives as UTF-16 and is compared after text has narrowed it, so the check
    // covers ASCII messages; the where text passes through unchanged.
    const Gluck gluck = font::to_gluck("here", TrueText::Error(u"FreeType error: 0x02 - unknown file format at src\\FaceImpl:58"));
    EXPECT_EQ(text(gluck.get_where()), "here");
    EXPECT_EQ(text(gluck.get_what()), "FreeType error: 0x02 - unknown file format at src\\FaceImpl:58");
}

} // namespace
} // namespace norv::lib3d::node::text
