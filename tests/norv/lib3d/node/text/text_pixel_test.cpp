// Text drawn on the OpenGL device, headless, one unit a pixel: TrueType
// words in each alignment and with outline and shadow, an outlined atlas
// score and a bitmap-font label. The ink expected is what the text library
// itself draws, placed as the quads say; only pixels whose neighbours all
// carry the same expected colour are compared, so filtering at the edges
// of the ink does not matter.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/lib3d/node/flat_stage.h"
#include "norv/font/font_rep_cache.h"
#include "norv/font/truetype.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "norv/lib3d/node/truetype_text_impl.h"
#include "text_stage.h"
#include "truetext/atlas.h"
#include "truetext/atlas_text.h"
#include "truetext/pixels.h"
#include "truetext/text_block.h"

namespace norv::lib3d::node {
namespace {

using testing_support::Files;
using testing_support::rgb;

// Words 0xAARRGGBB, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    // The picture over black, as alpha blending shows it.
    static testing_support::Rgb shown(std::uint32_t c)
    {
        const int a = static_cast<int>(c >> 24);
        return {static_cast<int>(c >> 16 & 0xff) * a / 255, static_cast<int>(c >> 8 & 0xff) * a / 255,
                static_cast<int>(c & 0xff) * a / 255};
    }
};

const char* const score_element =
    "<Text Font='fonts/boldscore.symdict' Text='12,345' Alignment='CENTER' VAlignment='MIDDLE'/>";

class TextPixelTest : public testing_support::FlatStage {
protected:
    Text& text(const std::string& element, Files files = {})
    {
        for (const auto& [name, bytes] : testing_support::font_files())
            files.emplace(name, bytes);
        // Bold, so that strokes are wide enough to hold whole pixels of ink.
        files.emplace("data/fonts/dejavusans-bold.ttf", testing_support::read_face("DejaVuSans-Bold.ttf"));
        files.emplace("fonts/bold.font", "<TrueTypeFont Face='data/fonts/dejavusans-bold.ttf' Size='30' Color='1 1 1'/>");
        files.emplace("fonts/boldoutlined.font",
                      "<TrueTypeFont Face='data/fonts/dejavusans-bold.ttf' Size='30' Color='1 1 1' Outline='true' "
                      "OutlineWidth='2' OutlineColor='1 0 0'/>");
        files.emplace("fonts/boldshadowed.font",
                      "<TrueTypeFont Face='data/fonts/dejavusans-bold.ttf' Size='30' Color='1 1 1' Shadow='true' "
                      "ShadowOffset='3 3' ShadowColor='0 1 0'/>");
        files.emplace("fonts/boldscore.symdict", "<SymbolAtlas><Font Name='fonts/boldoutlined.font'/>"
                                                 "<Dictionary Value='0123456789,.+-x%/'/></SymbolAtlas>");
        Node* scene = load(element, files);
        return *node_cast<Text>(scene->get_children().front());
    }

    // Each channel within 8.
    static bool near(std::uint32_t a, std::uint32_t b)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)) > 8)
                return false;
        }
        return true;
    }

    // Every pixel of the picture whose 3 x 3 neighbourhood is one colour
    // shows that colour, the picture's left-bottom corner at unit (x0, y0).
    // Answers how many inked pixels were compared.
    int expect_shown(const Picture& picture, int x0, int y0)
    {
        int inked = 0;
        for (int y = 1; y + 1 < picture.height; ++y) {
            for (int x = 1; x + 1 < picture.width; ++x) {
                const std::uint32_t c = picture.at(x, y);
                bool uniform = true;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx)
                        uniform = uniform && near(picture.at(x + dx, y + dy), c);
                }
                const int ux = x0 + x;
                const int uy = y0 + picture.height - 1 - y;
                if (!uniform || ux < -32 || ux >= 32 || uy < -24 || uy >= 24)
                    continue;
                const testing_support::Rgb expected = Picture::shown(c);
                const testing_support::Rgb seen = at(ux, uy);
                const bool close = std::abs(seen.r - expected.r) <= 40 && std::abs(seen.g - expected.g) <= 40 &&
                                   std::abs(seen.b - expected.b) <= 40;
                EXPECT_TRUE(close) << "at (" << ux << ", " << uy << "): " << seen << " for " << expected;
                inked += c >> 24 >= 250;
                if (!close)
                    return inked;
            }
        }
        return inked;
    }

    // The text block of the node's font, drawn alone as the node's texture
    // holds it.
    static Picture drawn(Text& node)
    {
        const FontRepHandle rep(node.get_font_handle().get_name().get_text());
        const auto& font = dynamic_cast<const font::TrueType&>(rep.get().get_font()).get_font();
        TrueText::TextBlock block(font);
        const WString& text = node.get_text();
        block.set_text(std::u16string(text.data(), text.data() + text.size()));
        const TrueText::TextMetrics& metrics = block.get_metrics();
        const int margin = std::max(0, static_cast<int>(font.get_size()) - metrics.first_baseline);
        Picture picture{metrics.width, metrics.height + margin, {}};
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
        block.draw({reinterpret_cast<unsigned char*>(picture.pixels.data()), TrueText::PF_ARGB_WORD,
                    picture.width * 4, picture.width, picture.height},
                   0, margin);
        return picture;
    }

    // Drawn now, the score "12,345" of boldscore.symdict, centred on the
    // origin, shows the quads over its pages: each quad its page's rectangle
    // texel for pixel, the outline beneath the glyphs.
    void expect_score(Text& node)
    {
        draw();
        const FontRepHandle rep(String("fonts/boldscore.symdict"));
        const auto& atlas = dynamic_cast<const text::SymbolAtlas&>(rep.get().get_font());
        const text::SymbolAtlasTextures& pages = atlas.get_textures(hardware);
        const FontRepHandle face(String("fonts/boldoutlined.font"));
        const auto& font = dynamic_cast<const font::TrueType&>(face.get().get_font()).get_font();

        // Both pages as the atlas packs and draws them.
        TrueText::GlyphAtlasSet set(font);
        const auto page = [&](TrueText::GlyphAtlas glyphs, int width, int height) {
            glyphs.set_page_width(width);
            glyphs.set_text(u"0123456789,.+-x%/");
            Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
            glyphs.draw({reinterpret_cast<unsigned char*>(picture.pixels.data()), TrueText::PF_ARGB_WORD, width * 4,
                         width, height});
            return picture;
        };
        const Picture glyph_page = page(set.get_glyph_atlas(), pages.glyph_width, pages.glyph_height);
        const Picture outline_page = page(set.get_outline_atlas(), pages.outline_width, pages.outline_height);

        // The quads over them, composed as the device blends them.
        TrueText::AtlasText quads;
        quads.set_atlas(atlas.get_glyph_records());
        quads.set_outline_atlas(atlas.get_outline_records());
        quads.set_text(u"12,345");
        quads.set_y_up(true);
        const TrueText::AtlasSize size = quads.get_size();
        const int margin = 4;
        Picture score{size.width + 2 * margin, size.height + 2 * margin,
                      std::vector<std::uint32_t>(static_cast<std::size_t>(size.width + 2 * margin) *
                                                 static_cast<std::size_t>(size.height + 2 * margin))};
        const auto compose = [&](const std::vector<TrueText::AtlasQuad>& list, const Picture& source) {
            for (const TrueText::AtlasQuad& quad : list) {
                const int w = quad.source_right - quad.source_left + 1;
                const int h = quad.source_bottom - quad.source_top + 1;
                for (int row = 0; row < h; ++row) {
                    for (int column = 0; column < w; ++column) {
                        const std::uint32_t s = source.at(quad.source_left + column, quad.source_top + row);
                        const int y = score.height - 1 - (margin + quad.y + h - 1 - row);
                        std::uint32_t& d = score.pixels[static_cast<std::size_t>(y) * score.width +
                                                        static_cast<std::size_t>(margin + quad.x + column)];
                        TrueText::blend_pixel(TrueText::BLEND_ALPHA_OVER, {static_cast<unsigned char>(s >> 24),
                                                                          static_cast<unsigned char>(s >> 16),
                                                                          static_cast<unsigned char>(s >> 8),
                                                                          static_cast<unsigned char>(s)},
                                              255, reinterpret_cast<unsigned char*>(&d), TrueText::PF_ARGB_WORD);
                    }
                }
            }
        };
        compose(quads.get_outline_quads(), outline_page);
        compose(quads.get_quads(), glyph_page);
        EXPECT_EQ(node.get_text_width(WString()), static_cast<float>(size.width));
        EXPECT_GT(expect_shown(score, -size.width / 2 - margin, -size.height / 2 - margin), 20);
    }

    const TextLibrary text_library;
    const TextNodeTypes text_types;
};

TEST_F(TextPixelTest, TrueTypeWordsInEachAlignment)
{
    struct Case {
        const char* attributes;
        float x, y; // the quad's left-bottom corner in widths and heights
        bool baseline;
    };
    const Case cases[] = {
        {"Alignment='CENTER' VAlignment='MIDDLE'", -0.5f, -0.5f, false},
        {"Alignment='RIGHT' VAlignment='TOP'", -1, -1, false},
        {"Alignment='LEFT' VAlignment='BOTTOM_BLOCK'", 0, 0, false},
        {"Alignment='CENTER' VAlignment='BOTTOM_BASELINE'", -0.5f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        root.delete_children();
        Text& node = text("<Text Font='fonts/bold.font' Text='Hi' " + std::string(c.attributes) + "/>");
        draw();
        const Picture picture = drawn(node);
        const int bottom_margin = dynamic_cast<TrueTypeTextImpl&>(*node.get_impl()).get_metrics().bottom_margin;
        const int x0 = static_cast<int>(c.x * static_cast<float>(picture.width));
        const int y0 = c.baseline ? -bottom_margin : static_cast<int>(c.y * static_cast<float>(picture.height));
        EXPECT_GT(expect_shown(picture, x0, y0), 20);
        // Nothing beside the quad.
        EXPECT_EQ(at(x0 - 2, y0 + picture.height / 2), rgb(0));
        EXPECT_EQ(at(x0 + picture.width + 1, y0 + picture.height / 2), rgb(0));
    }
}

TEST_F(TextPixelTest, OutlinedAndShadowedWords)
{
    for (const char* font : {"fonts/boldoutlined.font", "fonts/boldshadowed.font"}) {
        SCOPED_TRACE(font);
        root.delete_children();
        Text& node = text("<Text Font='" + std::string(font) + "' Text='Ok' Alignment='CENTER' VAlignment='MIDDLE'/>");
        draw();
        const Picture picture = drawn(node);
        EXPECT_GT(expect_shown(picture, -picture.width / 2, -picture.height / 2), 20);
    }
}

// Where no parent draws its own text (0.998 and more), its children are
// still drawn.
TEST_F(TextPixelTest, AHiddenParentsChildIsDrawn)
{
    Text& parent = text("<Text Font='fonts/bold.font' Text='Hi' Transparency='0.998' Position='-30 -20 0'>"
                        "<Text Font='fonts/bold.font' Text='Hi' Position='32 0 0'/></Text>");
    draw();
    Text& child = *node_cast<Text>(parent.get_children().front());
    const Picture picture = drawn(child);
    EXPECT_GT(expect_shown(picture, 2, -20 - dynamic_cast<TrueTypeTextImpl&>(*child.get_impl()).get_metrics().bottom_margin), 20);
    // The parent's own text would lie at the left.
    for (int x = -29; x < -29 + picture.width && x < 0; ++x) {
        for (int y = -20; y < -4; ++y)
            ASSERT_EQ(at(x, y), rgb(0)) << x << ", " << y;
    }
}

// The score over its pages.
TEST_F(TextPixelTest, AnOutlinedAtlasScore)
{
    expect_score(text(score_element));
}

// The mode stopped and started again on the same device, as leaving and
// entering full screen does: the atlas pages are drawn on the new device.
TEST_F(TextPixelTest, AnAtlasScoreDrawsAfterTheModeIsRestarted)
{
    Text& node = text(score_element);
    draw();
    ::testing::internal::CaptureStdout();
    hardware->stop_mode();
    const bool restarted = hardware->set_mode(*window, {"No (Window mode)", "0", "0", "None"});
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(restarted);
    expect_score(node);
}

// A bitmap font over a picture of three letters: "A" the red upper half of
// the first 8 columns, "B" their blue lower half, "C" the green next 8.
TEST_F(TextPixelTest, ABitmapFontLabel)
{
    const std::string picture = norv::testing_support::bmp_picture(16, 16, [](int x, int y) -> std::uint32_t {
        if (x >= 8)
            return 0xff00ff00u;
        return y >= 8 ? 0xffff0000u : 0xff0000ffu;
    });
    text("<Text Font='fonts/letters.font' Text='ABC' Normalize='false'><Shader><Diffuse Image='letters'/></Shader>"
         "</Text>",
         {{"letters.bmp", picture},
          {"fonts/letters.font", "<Font Height='16' Width='16'>"
                                 "<Letter Symbol='A' X='0' Y='0' Width='8' Height='8'/>"
                                 "<Letter Symbol='B' X='0' Y='8' Width='8' Height='8'/>"
                                 "<Letter Symbol='C' X='8' Y='0' Width='8'/></Font>"}});
    draw();
    // Each letter's bottom lies one unit below the anchor.
    for (int y = 1; y < 6; ++y) {
        EXPECT_EQ(at(3, y), rgb(0xff0000)) << y;
        EXPECT_EQ(at(11, y), rgb(0x0000ff)) << y;
        EXPECT_EQ(at(19, y), rgb(0x00ff00)) << y;
    }
    EXPECT_EQ(at(19, 12), rgb(0x00ff00));
    EXPECT_EQ(at(3, 12), rgb(0));
    EXPECT_EQ(at(27, 3), rgb(0));
    EXPECT_EQ(at(-3, 3), rgb(0));
}

} // namespace
} // namespace norv::lib3d::node
