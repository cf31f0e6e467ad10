// The three text implementations on the recording device: the geometry,
// texture coordinates and textures they hand the device, for each
// alignment, and their failures.

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/font/font_rep_cache.h"
#include "norv/font/truetype.h"
#include "norv/lib3d/node/camera_perspective.h"
#include "norv/lib3d/node/proportional_text_impl.h"
#include "norv/lib3d/node/symbol_atlas_text_impl.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/lib3d/node/truetype_text_impl.h"
#include "text_stage.h"
#include "truetext/atlas_text.h"
#include "truetext/text_block.h"

namespace norv::lib3d::node {
namespace {

using testing_support::TextStage;

// Loads Text nodes with bitmap, TrueType and symbol atlas fonts, renders them on a recording
// device and reads back the vertex buffers and textures. The expected numbers come from the font's
// own figures or from the text library run directly on the same text, so layout and drawing are
// checked against a second source. A test loads a text, may change it, and calls render(), whose
// items hold the buffers that corner() reads. The later fixture adds quads(), which supplies the
// library's layout for atlas texts.
class TextImplTest : public TextStage {
protected:
    // Corner i's position and texture coordinates in the item's buffer.
    struct Corner {
        float x, y, z, u, v;
    };
    // Vertex i starts at 3i in the positions and at 2i in the texture coordinates. A quad takes
    // six vertices: 0 is its left-bottom corner, 1 and 4 left-top, 2 and 3 right-bottom, 5
    // right-top. Letter n therefore starts at vertex 6n.
    static Corner corner(const RenderItem& item, int i)
    {
        const auto& b = buffer(item);
        const auto n = static_cast<std::size_t>(i);
        return {b.get_positions()[3 * n], b.get_positions()[3 * n + 1], b.get_positions()[3 * n + 2],
                b.get_texture_coordinates()[2 * n], b.get_texture_coordinates()[2 * n + 1]};
    }

    // Takes the least x over the whole item, since the leftmost letter need not be the first. An
    // item without vertices gives infinity.
    static float min_x(const RenderItem& item)
    {
        float least = INFINITY;
        for (int i = 0; i < item.vertex_count; ++i)
            least = std::min(least, corner(item, i).x);
        return least;
    }
    static float min_y(const RenderItem& item)
    {
        float least = INFINITY;
        for (int i = 0; i < item.vertex_count; ++i)
            least = std::min(least, corner(item, i).y);
        return least;
    }
};

// --- bitmap fonts

TEST_F(TextImplTest, AUnitBitmapFontHasScaleOneEitherWay)
{
    for (const char* normalize : {"true", "false"}) {
        SCOPED_TRACE(normalize);
        Text& text = load_text("<Text Font='fonts/unit.font' Text='AA' Normalize='" + std::string(normalize) + "'/>",
                               {{"fonts/unit.font", "<Font><Letter Code='65' Width='1' BaseWidth='1'/></Font>"}});
        EXPECT_EQ(dynamic_cast<ProportionalTextImpl&>(*text.get_impl()).scale(), 1.0);
        // The width is that of the argument, three letters, and not of the node's own "AA".
        EXPECT_EQ(text.get_text_width(WString(u"AAA")), 3.0f);
    }
}

TEST_F(TextImplTest, BitmapLettersAreScaledQuadsOverThePicture)
{
    Text& text = load_text("<Text Font='fonts/bitmap.font' Text='AB'/>");
    // 1 / ((32 / 32) x 256).
    EXPECT_EQ(dynamic_cast<ProportionalTextImpl&>(*text.get_impl()).scale(), 1.0 / 256);
    EXPECT_FLOAT_EQ(text.get_text_width(WString(u"A")), 0.0625f);
    // The pen moves 16 pixels for "A" and 12 for "B", so 28 pixels times 1/256.
    EXPECT_FLOAT_EQ(text.get_text_width(WString(u"AB")), 28.0f / 256);
    const std::vector<RenderItem> items = render();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].vertex_count, 12);
    EXPECT_EQ(items[0].primitive_count, 4);
    // "A": from (0, -(4/32 + 1)) up 32 pixels, u over its 16 columns inside
    // the texel centres, v from the top row down.
    const float y0 = -(4.0f / 32 + 1);
    // Vertices 0 and 5 are opposite corners of the quad, so between them they fix its place, size
    // and texture rectangle.
    const Corner a_bottom_left = corner(items[0], 0);
    const Corner a_top_right = corner(items[0], 5);
    EXPECT_FLOAT_EQ(a_bottom_left.x, 0);
    EXPECT_FLOAT_EQ(a_bottom_left.y, y0);
    // Half a texel inside the edge. Filtering at the border would otherwise mix in the
    // neighbouring letter, which begins at column 16.
    EXPECT_FLOAT_EQ(a_bottom_left.u, 0.5f / 256);
    // Comes to 0.5 / 32, the centre of the lowest row: v counts from the bottom of the picture for
    // bitmap fonts.
    EXPECT_FLOAT_EQ(a_bottom_left.v, 1 - 0.5f / 32 - 31.0f / 32);
    EXPECT_FLOAT_EQ(a_top_right.x, 16.0f / 256);
    EXPECT_FLOAT_EQ(a_top_right.y, y0 + 32.0f / 256);
    EXPECT_FLOAT_EQ(a_top_right.u, 15.5f / 256);
    EXPECT_FLOAT_EQ(a_top_right.v, 1 - 0.5f / 32);
    // "B" starts at the pen (16) plus its skip (2), 24 rows from row 8.
    const Corner b_bottom_left = corner(items[0], 6);
    EXPECT_FLOAT_EQ(b_bottom_left.x, 18.0f / 256);
    EXPECT_FLOAT_EQ(b_bottom_left.u, 16.5f / 256);
    // Row 8 has its centre at 8.5, and 23 rows further down is 31.5, so v is again 0.5 / 32.
    EXPECT_FLOAT_EQ(b_bottom_left.v, 1 - 8.5f / 32 - 23.0f / 32);
    // "B" is 24 rows high and stands on the same bottom line as "A", so its top lies 8 pixels
    // lower.
    EXPECT_FLOAT_EQ(corner(items[0], 11).y, y0 + 24.0f / 256);
}

// The pen moves by the letter's BaseWidth, not by the width it draws.
TEST_F(TextImplTest, TheSecondBitmapLetterStartsAtTheFirstsBaseWidth)
{
    Text& text = load_text("<Text Font='fonts/narrow.font' Text='AA' Normalize='false'/>",
                           {{"fonts/narrow.font", "<Font Width='64' Height='16'>"
                                                  "<Letter Code='65' Width='10' Height='16' BaseWidth='14'/></Font>"}});
    // Two steps of 14. Counting the drawn widths would give 24, which is where the second letter's
    // quad ends.
    EXPECT_EQ(text.get_text_width(WString(u"AA")), 28.0f);
    const std::vector<RenderItem> items = render();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].vertex_count, 12);
    EXPECT_FLOAT_EQ(corner(items[0], 0).x, 0);
    EXPECT_FLOAT_EQ(corner(items[0], 5).x, 10);
    EXPECT_FLOAT_EQ(corner(items[0], 6).x, 14);
    EXPECT_FLOAT_EQ(corner(items[0], 11).x, 24);
}

struct Placement {
    const char* attributes;
    float left;   // of the first letter, in pixels of the font
    float bottom; // of every letter, before the scale
};

TEST_F(TextImplTest, BitmapTextAlignsOnOneLine)
{
    // Unscaled: "A\nA" is 16 + 0 + 16 wide and two lines (64) high.
    const Placement placements[] = {
        {"", 0, -5},
        {"Alignment='CENTER'", -16, -5},
        {"Alignment='RIGHT'", -32, -5},
        {"VAlignment='BOTTOM_BLOCK'", 0, -5},
        {"VAlignment='MIDDLE'", 0, -32 - 5},
        // Hangs below the anchor like the other kinds.
        {"VAlignment='TOP'", 0, -64 - 5},
    };
    // Of the block's 32 by 64, centring takes 16 off x or 32 off y, and right or top alignment
    // takes the whole side. The -5 in each bottom is -(4 + 1), unscaled.
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.attributes);
        root.delete_children();
        // The scene gets a backslash and an n, an escape that the text turns into one line feed.
        Text& text = load_text("<Text Font='fonts/bitmap.font' Normalize='false' Text='A\\nA' " +
                               std::string(p.attributes) + "/>");
        // Two lines of 32, though the letters are drawn on a single line.
        EXPECT_EQ(text.get_text_height(), 64.0f);
        const std::vector<RenderItem> items = render();
        ASSERT_EQ(items.size(), 1u);
        // The line feed is a letter too, drawn with the empty symbol.
        EXPECT_EQ(items[0].vertex_count, 18);
        EXPECT_FLOAT_EQ(corner(items[0], 0).x, p.left);
        EXPECT_FLOAT_EQ(corner(items[0], 0).y, p.bottom);
        // Vertex 12 begins the third letter, the second "A". It follows 16 pixels after the first
        // because the line feed has no width.
        EXPECT_FLOAT_EQ(corner(items[0], 12).x, p.left + 16);
    }
}

TEST_F(TextImplTest, ABufferLostWithTheDeviceIsFilledAgain)
{
    load_text("<Text Font='fonts/bitmap.font' Text='AB'/>");
    const std::vector<RenderItem> before = render();
    hardware.lose_device();
    // The first call may fail while the device comes back. The second is made only in that case,
    // since || stops at the first success.
    ASSERT_TRUE(hardware.start_frame() || hardware.start_frame());
    const std::vector<RenderItem> after = render();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(after[0].vertex_buffer->is_operational());
    EXPECT_EQ(buffer(after[0]).get_vertex_count(), 12);
    // The same buffer object is filled again and not replaced, so pointers to it stay good across
    // the loss.
    EXPECT_EQ(before[0].vertex_buffer, after[0].vertex_buffer);
}

// --- TrueType fonts

// The text drawn by the text library itself into a buffer of the texture's
// size, at the top margin.
std::vector<std::uint8_t> drawn_alone(const TrueText::Font& font, const std::u16string& text, int texture_width,
                                      int texture_height, int margin)
{
    TrueText::TextBlock block(font);
    block.set_text(text);
    const TrueText::TextMetrics& metrics = block.get_metrics();
    // Starts at zero, so pixels that the text does not touch compare as zero with the rest of the
    // texture.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture_width) * texture_height * 4);
    // The row length is the texture's, while width and height are those of the text. A mismatch
    // here would shear the picture from row to row.
    block.draw({pixels.data(), TrueText::PF_ARGB_WORD, texture_width * 4, metrics.width, metrics.height + margin}, 0,
               margin);
    return pixels;
}

// Finds the smallest power of two that is not below n: 300 gives 512, 256 stays 256, and 1 or less
// gives 1.
int power_of_two(int n)
{
    int side = 1;
    while (side < n)
        side *= 2;
    return side;
}

TEST_F(TextImplTest, TrueTypeTextIsDrawnOnceIntoATextureOfPowersOfTwo)
{
    for (const char* font : {"fonts/sans.font", "fonts/outlined.font", "fonts/shadowed.font"}) {
        SCOPED_TRACE(font);
        root.delete_children();
        Text& text = load_text("<Text Font='" + std::string(font) + "' Text='Quobble 42'/>");
        auto& impl = dynamic_cast<TrueTypeTextImpl&>(*text.get_impl());
        const TrueText::TextMetrics metrics = impl.get_metrics();
        // Extra rows above the text when its first baseline lies less than 24 pixels down. A
        // baseline at 20 gives 4 rows, one at 24 or more gives none.
        const int margin = std::max(0, 24 - metrics.first_baseline);
        const int w = metrics.width;
        const int h = metrics.height + margin;
        // A TrueType text reports the width of its own layout; the argument makes no difference.
        EXPECT_EQ(text.get_text_width(WString(u"other")), static_cast<float>(w));
        // The reported height leaves out the extra rows, though the texture and the quad include
        // them.
        EXPECT_EQ(text.get_text_height(), static_cast<float>(metrics.height));

        const std::vector<RenderItem> items = render();
        ASSERT_EQ(items.size(), 1u);
        const TextureSlot& slot = items[0].textures[RenderItem::emissive_slot];
        ASSERT_NE(slot.texture, nullptr);
        EXPECT_TRUE(slot.has_alpha);
        const int tw = power_of_two(w);
        const int th = power_of_two(h);
        EXPECT_EQ(slot.texture->get_width(), static_cast<float>(tw));
        EXPECT_EQ(slot.texture->get_height(), static_cast<float>(th));
        // Takes the font from the cache by the node's own font name, so the library draws with the
        // same face and effects as the node.
        const FontRepHandle rep(text.get_font_handle().get_name().get_text());
        const auto& truetype = dynamic_cast<const font::TrueType&>(rep.get().get_font());
        EXPECT_EQ(pixels(slot.texture), drawn_alone(truetype.get_font(), u"Quobble 42", tw, th, margin));
        // One quad over the drawn part, the baseline on the anchor.
        EXPECT_EQ(items[0].vertex_count, 6);
        EXPECT_EQ(items[0].primitive_count, 2);
        const Corner bottom_left = corner(items[0], 0);
        const Corner top_right = corner(items[0], 5);
        EXPECT_FLOAT_EQ(bottom_left.x, 0);
        // The quad starts below the anchor by the bottom margin, which brings the baseline to y 0.
        EXPECT_FLOAT_EQ(bottom_left.y, static_cast<float>(-metrics.bottom_margin));
        // Here v runs down from the top, unlike bitmap fonts. With 30 rows used of 32 the bottom
        // of the quad is at 30 / 32 and the top at 0, so the unused rows are never shown.
        EXPECT_FLOAT_EQ(bottom_left.v, static_cast<float>(h) / static_cast<float>(th));
        EXPECT_FLOAT_EQ(top_right.x, static_cast<float>(w));
        EXPECT_FLOAT_EQ(top_right.y, static_cast<float>(h - metrics.bottom_margin));
        EXPECT_FLOAT_EQ(top_right.u, static_cast<float>(w) / static_cast<float>(tw));
        EXPECT_FLOAT_EQ(top_right.v, 0);
        // Not drawn again while nothing changes.
        EXPECT_EQ(render()[0].textures[RenderItem::emissive_slot].texture, slot.texture);
        // The data kept for this device holds the very texture that the item points to.
        EXPECT_EQ(impl.find_data(&hardware)->texture.get(), slot.texture);
    }
}

TEST_F(TextImplTest, TrueTypeQuadsAlignByTheirSize)
{
    struct Case {
        const char* attributes;
        float x, y; // of the left-bottom corner, in widths and heights
        bool baseline;
    };
    const Case cases[] = {
        {"", 0, 0, true},
        {"Alignment='CENTER' VAlignment='MIDDLE'", -0.5f, -0.5f, false},
        {"Alignment='RIGHT' VAlignment='TOP'", -1, -1, false},
        {"VAlignment='BOTTOM_BLOCK'", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        root.delete_children();
        Text& text = load_text("<Text Font='fonts/sans.font' Text='Hi' " + std::string(c.attributes) + "/>");
        const TrueText::TextMetrics metrics = dynamic_cast<TrueTypeTextImpl&>(*text.get_impl()).get_metrics();
        const float w = static_cast<float>(metrics.width);
        // The quad's height, extra rows included, is what the alignment divides. get_text_height()
        // would be too small whenever rows were added.
        const float h = static_cast<float>(metrics.height + std::max(0, 24 - metrics.first_baseline));
        const Corner bottom_left = corner(render()[0], 0);
        EXPECT_FLOAT_EQ(bottom_left.x, c.x * w);
        // Baseline alignment depends on the font's bottom margin and not on a share of the height,
        // so it has its own branch.
        EXPECT_FLOAT_EQ(bottom_left.y, c.baseline ? -static_cast<float>(metrics.bottom_margin) : c.y * h);
    }
}

// A perspective camera takes 72 pixels for a unit and lays the quad
// towards -x; changing the kind of camera builds the quad again.
TEST_F(TextImplTest, UnderAPerspectiveCameraSeventyTwoPixelsMakeAUnit)
{
    Text& text = load_text("<Text Font='fonts/sans.font' Text='Hi' VAlignment='BOTTOM_BLOCK'/>");
    const TrueText::TextMetrics metrics = dynamic_cast<TrueTypeTextImpl&>(*text.get_impl()).get_metrics();
    auto* camera = new CameraPerspective(Atom("camera"), &root);
    RenderContext context;
    // Rendering through the camera makes the quad use the camera's units, so the context is filled
    // here instead of by render().
    camera->prepare_render(&hardware, context);
    ASSERT_EQ(context.get_items().size(), 1u);
    const RenderItem& item = context.get_items()[0];
    EXPECT_FLOAT_EQ(corner(item, 0).x, 0);
    // A text 36 pixels wide would reach x -0.5.
    EXPECT_FLOAT_EQ(corner(item, 5).x, -static_cast<float>(metrics.width) / 72);
    EXPECT_FLOAT_EQ(corner(item, 5).y,
                    static_cast<float>(metrics.height + std::max(0, 24 - metrics.first_baseline)) / 72);
    // The baseline stays on the anchor: the bottom margin is scaled too.
    text.set_valignment(TextLayoutParams::BOTTOM_BASELINE);
    RenderContext baseline;
    camera->prepare_render(&hardware, baseline);
    EXPECT_FLOAT_EQ(corner(baseline.get_items()[0], 0).y, -static_cast<float>(metrics.bottom_margin) / 72);
    text.set_valignment(TextLayoutParams::BOTTOM_BLOCK);
    // Back to pixels without a perspective camera.
    root.remove_child(camera, true);
    delete camera;
    EXPECT_FLOAT_EQ(corner(render()[0], 5).x, static_cast<float>(metrics.width));
}

TEST_F(TextImplTest, ChangedTextIsDrawnAgain)
{
    Text& text = load_text("<Text Font='fonts/sans.font' Text='Hi'/>");
    const float narrow = text.get_text_width(WString());
    // Keeps the texture's address; an equal address after the next render shows that the texture
    // was kept.
    const hard::Texture* drawn = render()[0].textures[RenderItem::emissive_slot].texture;
    // The same text again, as counters set it every frame, is not drawn again.
    text.set_text(String("Hi"), false);
    text.set_text(String("Hi"), true);
    EXPECT_EQ(render()[0].textures[RenderItem::emissive_slot].texture, drawn);
    text.set_text(String("Hello there"), false);
    // Measured before any render, so the new text must have been laid out on request and not by
    // drawing.
    const float wide = text.get_text_width(WString());
    EXPECT_GT(wide, narrow);
    const RenderItem item = render()[0];
    // The text is left aligned, so the right edge of the new quad equals its width.
    EXPECT_FLOAT_EQ(corner(item, 5).x, wide);
}

// A counter's text keeps its texture while its size stays, and shows only
// the new text: nothing of the old one is left in it.
TEST_F(TextImplTest, TextChangedWithinItsSizeIsDrawnAnewIntoItsTexture)
{
    load_text("<Text Font='fonts/sans.font' Text='11'/>");
    // The pixels are copied, because the node and its texture go with the next delete_children().
    const std::vector<std::uint8_t> ones = pixels(render()[0].textures[RenderItem::emissive_slot].texture);
    root.delete_children();
    Text& counter = load_text("<Text Font='fonts/sans.font' Text='88'/>");
    const hard::Texture* eights = render()[0].textures[RenderItem::emissive_slot].texture;
    const std::vector<std::uint8_t> eight_pixels = pixels(eights);
    counter.set_text(String("11"), false);
    const hard::Texture* drawn = render()[0].textures[RenderItem::emissive_slot].texture;
    // Two digits take the same room whichever they are in this font, so the texture fits and is
    // used again.
    EXPECT_EQ(drawn, eights);
    EXPECT_NE(pixels(drawn), eight_pixels);
    // Equal to a texture that never held "88": a leftover of the old digits would show up here.
    EXPECT_EQ(pixels(drawn), ones);
}

TEST_F(TextImplTest, TextBeyondTheLargestTextureFailsBeforeAllocating)
{
    Text& text = load_text("<Text Font='fonts/sans.font' Text='" + std::string(40, 'W') + "'/>");
    // Forty wide letters need more than 512 pixels across, so the limit is passed in width.
    hardware.set_max_texture_size(512);
    try {
        render();
        ADD_FAILURE() << "drawn";
    } catch (const Gluck& failure) {
        EXPECT_EQ(std::string(failure.get_where().begin(), failure.get_where().end()),
                  "norv::lib3d::node::TrueTypeTextImpl::build");
    }
    // The failure left no texture behind, so the next render starts anew and succeeds once the
    // limit allows it, without the text being set again.
    EXPECT_EQ(dynamic_cast<TrueTypeTextImpl&>(*text.get_impl()).find_data(&hardware)->texture, nullptr);
    // A device that takes it draws it.
    hardware.set_max_texture_size(4096);
    EXPECT_EQ(render().size(), 1u);
}

// The face with its glyph outlines overwritten: it opens, but no glyph loads.
std::string broken_glyphs(std::string face)
{
    // Reads a big-endian number, the byte order of font files: the bytes 1 and 2 give 258. The
    // cast to unsigned char keeps bytes above 127 from turning negative and spoiling the higher
    // bits.
    const auto number = [&](std::size_t at, int bytes) {
        std::size_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | static_cast<unsigned char>(face[at + static_cast<std::size_t>(i)]);
        return value;
    };
    // The table count is followed, from byte 12, by entries of 16 bytes: a tag of four letters,
    // and the table's offset and length at 8 and 12 within the entry.
    const std::size_t tables = number(4, 2);
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + 16 * i;
        // Only the contents of the glyph table change. The directory and the table's length stay
        // as they are, so the face can still be opened and the failure comes later, when a glyph
        // is loaded.
        if (face.compare(entry, 4, "glyf") == 0)
            std::fill_n(face.begin() + static_cast<std::ptrdiff_t>(number(entry + 8, 4)), number(entry + 12, 4), '\xff');
    }
    return face;
}

// The text library's failure reaches the engine as its own.
TEST_F(TextImplTest, TextLibraryFailuresBecomeEngineFailures)
{
    // Loading stands outside the try block: the scene and the face must load without a failure.
    Text& text = load_text("<Text Font='fonts/broken.font' Text='Hi'/>",
                           {{"fonts/broken.font", "<TrueTypeFont Face='data/fonts/broken.ttf' Size='24'/>"},
                            {"data/fonts/broken.ttf", broken_glyphs(testing_support::read_face("DejaVuSans.ttf"))}});
    // Measuring needs the glyphs, so get_metrics fails before render() is reached. The resource
    // handler stands first, so that such a failure cannot pass as a general one.
    try {
        text.get_text_width(WString());
        render();
        ADD_FAILURE() << "measured and drawn";
    } catch (const GluckBadResource&) {
        ADD_FAILURE() << "a resource failure";
    } catch (const Gluck& failure) {
        EXPECT_EQ(std::string(failure.get_where().begin(), failure.get_where().end()),
                  "norv::lib3d::node::TrueTypeTextImpl::get_metrics");
        EXPECT_FALSE(failure.get_what().empty());
    }
}

// Every device has its own geometry (and texture): one added later gets
// its own, one that goes takes its own along, and a device that stops its
// mode gets them drawn again.
TEST_F(TextImplTest, EachDeviceHasItsOwnData)
{
    // One text of each kind, so that the three sorts of data per device are covered together. The
    // TrueType text comes first, which matters for the failure checked below.
    load("<Text Font='fonts/sans.font' Text='Hi'/><Text Font='fonts/bitmap.font' Text='AB'/>"
         "<Text Font='fonts/plain.symdict' Text='42'/>");
    const std::vector<RenderItem> first = render();
    ASSERT_EQ(first.size(), 3u);
    {
        // The second device lives in this block and is removed from the manager before the block
        // ends, so the manager never holds a pointer to a destroyed device.
        WindowCreator window{64, 48, false};
        hard::recording::Hardware second{"second adapter"};
        second.set_mode(window.get_window(), {"No (Window mode)", "64", "48", "None"});
        // The texts exist already when the device is added, so they have to make their data for it
        // now.
        hard::Manager::add_hardware(&second);
        RenderContext context;
        root.render_to_list(&second, context);
        ASSERT_EQ(context.get_items().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            // The layout is the same on both devices, but the buffers must not be shared.
            EXPECT_NE(context.get_items()[i].vertex_buffer, first[i].vertex_buffer);
            EXPECT_EQ(buffer(context.get_items()[i]).get_positions(), buffer(first[i]).get_positions());
        }
        hard::Manager::remove_hardware(&second);
        try {
            // The first child is reached first and its data for this device is gone, so the
            // failure names the TrueType data.
            root.render_to_list(&second, context);
            ADD_FAILURE() << "drawn on a device that went";
        } catch (const Gluck& failure) {
            EXPECT_EQ(std::string(failure.get_what().begin(), failure.get_what().end()), "Data not found");
            EXPECT_EQ(std::string(failure.get_where().begin(), failure.get_where().end()),
                      "norv::HardwareDependentObject<class norv::lib3d::hard::Manager,struct "
                      "norv::lib3d::node::TrueTypeTextData>::find_data");
        }
    }
    // Stopping the mode and setting it anew on another window needs no new texts; the next render
    // must find loaded textures and working buffers.
    hardware.stop_mode();
    WindowCreator window{64, 48, false};
    hardware.set_mode(window.get_window(), {"No (Window mode)", "64", "48", "None"});
    const std::vector<RenderItem> again = render();
    ASSERT_FALSE(again.empty());
    EXPECT_TRUE(again[0].textures[RenderItem::emissive_slot].texture->is_loaded());
    EXPECT_TRUE(again[0].vertex_buffer->is_operational());
}

// --- symbol atlases

class SymbolAtlasTextTest : public TextImplTest {
protected:
    // The quads the text library makes for the text over the atlas's pages.
    static TrueText::AtlasText quads(const char* font, const std::u16string& text)
    {
        const FontRepHandle rep{String(font)};
        const auto& atlas = dynamic_cast<const text::SymbolAtlas&>(rep.get().get_font());
        TrueText::AtlasText quads;
        // The library gets the same glyph records as the node, so that both lay out from equal
        // figures. The outline is set only where the font has one.
        quads.set_atlas(atlas.get_glyph_records());
        if (atlas.has_outline())
            quads.set_outline_atlas(atlas.get_outline_records());
        quads.set_text(text);
        // Makes y grow upwards, as in the scene, so the quads can be compared without being
        // flipped.
        quads.set_y_up(true);
        return quads;
    }
};

TEST_F(SymbolAtlasTextTest, AnOutlinedScoreIsTwoItemsOutlineFirst)
{
    Text& text = load_text("<Text Font='fonts/score.symdict' Text='12,345'><Shader><Material Diffuse='0 0 1' "
                           "Emissive='0 0 1'/></Shader></Text>");
    // Laid out from the same font and text, the library's quads give the size and the places
    // expected of the node.
    TrueText::AtlasText expected = quads("fonts/score.symdict", u"12,345");
    EXPECT_EQ(text.get_text_width(WString(u"other")), static_cast<float>(expected.get_size().width));
    EXPECT_EQ(text.get_text_height(), static_cast<float>(expected.get_size().height));

    const std::vector<RenderItem> items = render();
    ASSERT_EQ(items.size(), 2u);
    const RenderItem& outline = items[0];
    const RenderItem& glyphs = items[1];
    // The outline stays white while the glyphs take the node's blue material.
    EXPECT_EQ(outline.emissive, (math::Vector3<float>{1, 1, 1}));
    EXPECT_EQ(outline.diffuse, (math::Vector3<float>{1, 1, 1}));
    EXPECT_EQ(glyphs.emissive, (math::Vector3<float>{0, 0, 1}));
    EXPECT_FLOAT_EQ(outline.world(0, 3), 0.5f);
    EXPECT_FLOAT_EQ(outline.world(1, 3), 0.5f);
    // Both items share the shift of half a unit in x and y; 0.05 against 0 in z sets the outline
    // apart from the glyphs.
    EXPECT_FLOAT_EQ(outline.world(2, 3), 0.05f);
    EXPECT_FLOAT_EQ(glyphs.world(0, 3), 0.5f);
    EXPECT_FLOAT_EQ(glyphs.world(1, 3), 0.5f);
    EXPECT_FLOAT_EQ(glyphs.world(2, 3), 0);
    // Six characters, the comma included, at six vertices each.
    EXPECT_EQ(glyphs.vertex_count, 6 * 6);
    EXPECT_EQ(glyphs.primitive_count, 2 * 6);
    EXPECT_EQ(outline.vertex_count, 6 * 6);
    EXPECT_NE(outline.textures[RenderItem::emissive_slot].texture, nullptr);
    EXPECT_NE(outline.textures[RenderItem::emissive_slot].texture, glyphs.textures[RenderItem::emissive_slot].texture);
    EXPECT_TRUE(glyphs.textures[RenderItem::emissive_slot].has_alpha);
    // Each quad where the text library puts it, the baseline on the anchor.
    int descent = 0;
    // The deepest quad decides how far the line drops, so that letters reaching below the baseline
    // do not lift the others. Starting from 0, quads without a descent leave it unmoved.
    for (const TrueText::AtlasQuad& quad : expected.get_quads())
        descent = std::max(descent, quad.descent);
    const std::vector<TrueText::AtlasQuad>& glyph_quads = expected.get_quads();
    for (std::size_t i = 0; i < glyph_quads.size(); ++i) {
        const Corner bottom_left = corner(glyphs, static_cast<int>(6 * i));
        // Left alignment adds nothing to x, so the library's value holds as it is.
        EXPECT_FLOAT_EQ(bottom_left.x, static_cast<float>(glyph_quads[i].x));
        EXPECT_FLOAT_EQ(bottom_left.y, static_cast<float>(glyph_quads[i].y - descent));
    }
    EXPECT_FLOAT_EQ(corner(outline, 0).x, static_cast<float>(expected.get_outline_quads()[0].x));
}

TEST_F(SymbolAtlasTextTest, AtlasTextAlignsByItsSize)
{
    const char* alignments[] = {"Alignment='CENTER' VAlignment='MIDDLE'", "Alignment='RIGHT' VAlignment='TOP'",
                                "VAlignment='BOTTOM_BLOCK'"};
    // Shares of the width and of the height, in the order of the alignments above.
    const float x[] = {-0.5f, -1, 0};
    const float y[] = {-0.5f, -1, 0};
    TrueText::AtlasText expected = quads("fonts/plain.symdict", u"2048");
    const auto size = expected.get_size();
    for (std::size_t i = 0; i < std::size(alignments); ++i) {
        SCOPED_TRACE(alignments[i]);
        root.delete_children();
        load_text("<Text Font='fonts/plain.symdict' Text='2048' " + std::string(alignments[i]) + "/>");
        const std::vector<RenderItem> items = render();
        // No outline: the glyph item alone.
        ASSERT_EQ(items.size(), 1u);
        // The box is tight at the left and at the bottom, so the least corner equals the
        // alignment's shift.
        EXPECT_FLOAT_EQ(min_x(items[0]), x[i] * static_cast<float>(size.width));
        EXPECT_FLOAT_EQ(min_y(items[0]), y[i] * static_cast<float>(size.height));
    }
}

// Every float as one division or sum of floats gives it: the quad's corner
// moved by the alignment, its far corner one glyph further, its rectangle
// over the page's sides, for each alignment and both pages.
TEST_F(SymbolAtlasTextTest, VerticesAreTheQuadsToTheLastBit)
{
    const char* alignments[] = {"", "Alignment='CENTER' VAlignment='MIDDLE'", "Alignment='RIGHT' VAlignment='TOP'",
                                "VAlignment='BOTTOM_BLOCK'"};
    TrueText::AtlasText expected = quads("fonts/score.symdict", u"12,345");
    const auto size = expected.get_size();
    int descent = 0;
    for (const TrueText::AtlasQuad& quad : expected.get_quads())
        descent = std::max(descent, quad.descent);
    // The shifts stand in the order of the alignments above. The first entry keeps the left edge
    // and drops the text by its descent, as baseline alignment does.
    const float dx[] = {0, -static_cast<float>(size.width) / 2, -static_cast<float>(size.width), 0};
    const float dy[] = {-static_cast<float>(descent), -static_cast<float>(size.height) / 2,
                        -static_cast<float>(size.height), 0};
    const FontRepHandle rep{String("fonts/score.symdict")};
    const auto& atlas = dynamic_cast<const text::SymbolAtlas&>(rep.get().get_font());
    // Gives the sizes of both pages on this device; they divide the source rectangles into texture
    // coordinates.
    const text::SymbolAtlasTextures& pages = atlas.get_textures(&hardware);
    for (std::size_t a = 0; a < std::size(alignments); ++a) {
        SCOPED_TRACE(alignments[a]);
        root.delete_children();
        load_text("<Text Font='fonts/score.symdict' Text='12,345' " + std::string(alignments[a]) + "/>");
        const std::vector<RenderItem> items = render();
        ASSERT_EQ(items.size(), 2u);
        const struct {
            const RenderItem& item;
            const std::vector<TrueText::AtlasQuad>& quads;
            int width, height;
        } sides[] = {{items[0], expected.get_outline_quads(), pages.outline_width, pages.outline_height},
                     {items[1], expected.get_quads(), pages.glyph_width, pages.glyph_height}};
        // The outline is item 0 and the glyphs item 1. They have their own quads and page sizes,
        // so each is checked against its own.
        for (const auto& side : sides) {
            ASSERT_EQ(side.item.vertex_count, static_cast<int>(6 * side.quads.size()));
            const auto width = static_cast<float>(side.width);
            const auto height = static_cast<float>(side.height);
            for (std::size_t q = 0; q < side.quads.size(); ++q) {
                const TrueText::AtlasQuad& quad = side.quads[q];
                // The source sides are inclusive, hence the 1: columns 8 to 15 make a width of 8.
                const int w = quad.source_right - quad.source_left + 1;
                const int h = quad.source_bottom - quad.source_top + 1;
                const float x0 = static_cast<float>(quad.x) + dx[a];
                const float y0 = static_cast<float>(quad.y) + dy[a];
                // The far corner is added to the shifted near corner and not worked out afresh.
                // Floats are compared exactly here, and another order of additions could differ in
                // the last bit.
                const float x1 = x0 + static_cast<float>(w);
                const float y1 = y0 + static_cast<float>(h);
                const float left = static_cast<float>(quad.source_left) / width;
                // On a page 64 wide, columns 8 to 15 give 0.125 to 0.25. The width is divided on
                // its own and then added, again to keep the rounding the same.
                const float right = left + static_cast<float>(w) / width;
                const float bottom = static_cast<float>(quad.source_top + h) / height;
                // Here v runs down the page, so the top edge has the smaller value and is found by
                // going back from the bottom.
                const float top = bottom - static_cast<float>(h) / height;
                // Two triangles: the first leaves out the right-top corner, the second the
                // left-top one's partner at the left-bottom.
                const float want[6][4] = {{x0, y0, left, bottom}, {x0, y1, left, top},  {x1, y0, right, bottom},
                                          {x1, y0, right, bottom}, {x0, y1, left, top}, {x1, y1, right, top}};
                for (int v = 0; v < 6; ++v) {
                    const Corner got = corner(side.item, static_cast<int>(6 * q) + v);
                    EXPECT_EQ(got.x, want[v][0]);
                    EXPECT_EQ(got.y, want[v][1]);
                    EXPECT_EQ(got.z, 0.0f);
                    EXPECT_EQ(got.u, want[v][2]);
                    EXPECT_EQ(got.v, want[v][3]);
                }
            }
        }
    }
}

TEST_F(SymbolAtlasTextTest, CharactersOutsideTheDictionaryAreSkipped)
{
    Text& text = load_text("<Text Font='fonts/plain.symdict' Text='1a2\xe2\x82\xac'/>");
    // The letter and the euro sign leave no gap: the width is that of "12" alone.
    EXPECT_EQ(text.get_text_width(WString()), static_cast<float>(quads("fonts/plain.symdict", u"12").get_size().width));
    EXPECT_EQ(render()[0].vertex_count, 12);
    // Changed text is laid out again; nothing at all draws nothing.
    text.set_text(String("abc"), false);
    EXPECT_EQ(text.get_text_width(WString()), 0.0f);
    // The item is still there but holds no vertices; the quads of the former text must not remain
    // in it.
    EXPECT_EQ(render()[0].vertex_count, 0);
}

// Long texts cost in proportion to their length: escapes, measuring and
// quads.
TEST_F(SymbolAtlasTextTest, LongTextsStayLinear)
{
    // Nothing is timed here. A step of quadratic cost over this many characters would show as a
    // run that takes far longer.
    const std::size_t length = 200000;
    // A digit for the atlas, a letter for the bitmap font.
    std::u16string digits;
    for (std::size_t i = 0; i < length; ++i)
        digits.push_back(i % 2 == 0 ? u'7' : u'A');
    // Puts an escaped line feed over the first two of every ten characters, 20000 in all. The last
    // one starts at 199990, so the index i + 1 stays in range.
    for (std::size_t i = 0; i < length; i += 10)
        digits[i] = u'\\', digits[i + 1] = u'n';
    // The same string serves both fonts, since each finds characters of its own in it.
    for (const char* font : {"fonts/plain.symdict", "fonts/bitmap.font"}) {
        SCOPED_TRACE(font);
        root.delete_children();
        Text& text = load_text("<Text Font='" + std::string(font) + "'/>");
        text.set_text(WString(digits.data(), digits.data() + digits.size()), true);
        // Each escape shrinks from two characters to one, so 200000 becomes 180000.
        EXPECT_EQ(text.get_text().size(), length - length / 10);
        EXPECT_GT(text.get_text_width(text.get_text()), 0.0f);
        EXPECT_GT(render()[0].vertex_count, 0);
    }
}

} // namespace
} // namespace norv::lib3d::node
