// Glyph atlas pages: rows, gaps, outline pages, their pixels against
// FreeType's, and strings turned into quads.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "bare_freetype.h"
#include "truetext/atlas.h"
#include "truetext/atlas_text.h"
#include "truetext/glyph_table.h"
#include "truetext_test_support.h"

namespace {

using namespace truetext_test;

// The tests look at one font file at size 32 in two ways: font_ goes through the library, while
// bare_ asks FreeType directly. Numbers taken from bare_ therefore do not depend on the code under
// test.
class AtlasTest : public TrueTextTest {
protected:
    void SetUp() override
    {
        TrueTextTest::SetUp();
        font_ = font_of(sans, 32);
        bare_ = std::make_unique<BareFreeType>(read_file(sans), 32);
    }

    // Builds a page from font_ as it is at the call, so a size set on font_ beforehand decides the
    // line height. With the default width of -1 the glyphs stay on one row; a positive width makes
    // them wrap.
    TrueText::GlyphAtlas glyphs(const std::u16string& text, int page_width = -1)
    {
        TrueText::GlyphAtlas atlas(std::make_shared<TrueText::PlainAtlasLayouter>(font_), TrueText::ATLAS_GLYPHS);
        atlas.set_text(text);
        atlas.set_page_width(page_width);
        return atlas;
    }

    TrueText::Font font_;
    // Fixed at size 32. It does not follow font_.set_size(), so a test that changes the size needs
    // a BareFreeType of its own.
    std::unique_ptr<BareFreeType> bare_;
};

TEST_F(AtlasTest, RecordsAreFreeTypesBoxesAtThePackingCursor)
{
    const auto records = glyphs(u"AgV").get_records();
    EXPECT_EQ(records->line_height, 32);
    // The packing cursor: the pixel column where the next glyph's box starts, whatever the glyph's
    // own bearing is.
    int x = 0;
    for (const char16_t c : std::u16string(u"AgV")) {
        const FT_BBox box = bare_->box(c);
        const TrueText::GlyphRecord& record = records->glyphs.at(c);
        // The fields are bearing position, baseline, advance, descent, left, top, right and
        // bottom. FreeType's box is in 26.6, so x and the baseline are scaled by 64 before the sum
        // is shifted down. right is the last column of the box: a box 20 pixels wide at x = 0 has
        // right 19, column 20 stays free and the next box starts at 21. bottom needs no -1,
        // because FreeType's pixel row y is drawn at baseline - y: yMin at -7 pixels gives row 32
        // + 7 = 39, which still holds ink.
        const TrueText::GlyphRecord expected{static_cast<int>((x * 64 + box.xMin) >> 6),
                                             32,
                                             static_cast<int>(bare_->advance(c)),
                                             static_cast<int>(-box.yMin >> 6),
                                             x,
                                             static_cast<int>((32 * 64 - box.yMax) >> 6),
                                             x + static_cast<int>((box.xMax - box.xMin) >> 6) - 1,
                                             static_cast<int>((32 * 64 - box.yMin) >> 6)};
        EXPECT_EQ(record, expected) << static_cast<char>(c);
        // One pixel between neighbouring boxes.
        x = record.right + 2;
    }
}

TEST_F(AtlasTest, NarrowPagesPutEachGlyphOnARowOfItsOwn)
{
    const int a = static_cast<int>((bare_->box(u'A').xMax - bare_->box(u'A').xMin) >> 6);
    // After A and the one-pixel gap four columns remain, too few for another letter, so the
    // baselines come out at 32, 64 and 96.
    const auto records = glyphs(u"ABC", a + 5).get_records();
    int row = 1;
    for (const char16_t c : std::u16string(u"ABC")) {
        EXPECT_EQ(records->glyphs.at(c).baseline, 32 * row) << static_cast<char>(c);
        EXPECT_EQ(records->glyphs.at(c).left, 0);
        ++row;
    }
    // A glyph as wide as the page opens a row even when its row is empty.
    const auto wide = glyphs(u"AB", a).get_records();
    // The row with baseline 32 stays empty: A moves on to 64 and B to 96.
    EXPECT_EQ(wide->glyphs.at(u'A').baseline, 64);
    EXPECT_EQ(wide->glyphs.at(u'B').baseline, 96);
}

TEST_F(AtlasTest, ARepeatedCharacterKeepsItsFirstPlace)
{
    const auto records = glyphs(u"1A1").get_records();
    // The second 1 adds no record and does not move the first one, which would otherwise lie to
    // the right of A.
    EXPECT_EQ(records->glyphs.size(), 2u);
    EXPECT_EQ(records->glyphs.at(u'1').left, 0);
}

// Fractional sizes too: every row's glyphs are drawn on the row's recorded
// baseline.
TEST_F(AtlasTest, ThePageHoldsFreeTypesGlyphsAtTheirRecords)
{
    for (const float size : {32.0f, 20.5f}) {
        // glyphs() hands font_ to the layouter, so the size has to be set before the atlas is
        // built.
        font_.set_size(size);
        const BareFreeType bare(read_file(sans), size);
        // Rows use the size cut to whole pixels, so 20.5 gives a line of 20 and baselines at 20,
        // 40 and so on.
        const int line = static_cast<int>(size);
        // Two line heights of width are too narrow for the five characters, which forces at least
        // two rows; the check on rows below relies on it.
        const TrueText::GlyphAtlas atlas = glyphs(u"Ag1,W", 2 * line);
        const TrueText::AtlasSize page_size = atlas.get_size();
        const auto records = atlas.get_records();
        std::vector<unsigned char> page(static_cast<std::size_t>(page_size.width) * page_size.height * 4);
        atlas.draw({page.data(), TrueText::PF_ARGB_WORD, page_size.width * 4, page_size.width, page_size.height});

        // Starts out as zeros, so comparing the whole page also finds ink outside the glyphs, not
        // just wrong ink inside them.
        std::vector<unsigned char> expected(page.size());
        for (const auto& [c, record] : records->glyphs) {
            // Undoes the bearing to find the pen origin FreeType draws from. With left 21 and
            // bearing_position 23 the bearing is 2 and the origin 19, so ink that begins two
            // pixels after the origin lands on column 21. origin_x then moves record coordinates
            // to page coordinates.
            const int origin = record.left - (record.bearing_position - record.left) + records->origin_x;
            for (const TrueText::Span& span : bare.spans(c, origin, record.baseline + records->origin_y)) {
                for (int k = 0; k < span.length; ++k) {
                    // PF_ARGB_WORD is a 32-bit word in the machine's own byte order: coverage in
                    // the top byte, the font's default white below it. memcpy writes it without
                    // assuming the byte buffer is aligned for words.
                    const std::uint32_t word = static_cast<std::uint32_t>(span.coverage) << 24 | 0x00FFFFFFu;
                    std::memcpy(&expected[(static_cast<std::size_t>(span.y) * page_size.width + span.x + k) * 4],
                                &word, 4);
                }
            }
        }
        EXPECT_EQ(page, expected) << size;
        // Recomputes the page's extremes from the records. The origin is minus the smallest left
        // and top, so adding it puts the outermost glyph at column or row 0.
        int left = 1 << 30, top = 1 << 30, rows = 0;
        for (const auto& [c, record] : records->glyphs) {
            left = std::min(left, record.left);
            top = std::min(top, record.top);
            EXPECT_EQ(record.baseline % line, 0) << size;
            rows = std::max(rows, record.baseline / line);
        }
        EXPECT_EQ(records->line_height, line);
        EXPECT_EQ(records->origin_x, -left);
        EXPECT_EQ(records->origin_y, -top);
        EXPECT_GE(rows, 2) << size;
        // The margin is counted from the unrounded size times the rows, not from the last
        // baseline: two rows at 20.5 give 41, although the second baseline is at 40.
        EXPECT_EQ(atlas.get_bottom_margin(), page_size.height - static_cast<int>(size * rows)) << size;
    }
}

TEST_F(AtlasTest, OutlinePagesHoldStrokedGlyphsInTallerRows)
{
    font_.outline().set_enabled(true);
    font_.outline().set(2.5f, {255, 0, 0, 0});
    // The outline is enabled before the set is made. A set made from a font without one has no
    // outline atlas, as the end of this test checks.
    TrueText::GlyphAtlasSet set(font_);
    const TrueText::GlyphAtlas plain = set.get_glyph_atlas();
    const TrueText::GlyphAtlas outline = set.get_outline_atlas();
    ASSERT_TRUE(outline);
    plain.set_text(u"0123456789");
    outline.set_text(u"0123456789");
    // A stroke of 2.5 pixels makes the row three whole pixels taller, and the first baseline moves
    // down with it to 35.
    EXPECT_EQ(outline.get_records()->line_height, 32 + 3);
    // The stroke adds about 2.5 pixels on both sides of a glyph, so ten glyphs grow by about 50
    // columns in a row. Asking for more than 40 leaves room for grid fitting.
    EXPECT_GT(outline.get_size().width, plain.get_size().width + 10 * 4);
    EXPECT_GT(outline.get_size().height, plain.get_size().height + 4);
    for (const char16_t c : std::u16string(u"0123456789")) {
        const TrueText::GlyphRecord& stroked = outline.get_records()->glyphs.at(c);
        const FT_BBox box = bare_->box(c, 2.5f);
        EXPECT_EQ(stroked.right - stroked.left + 1, (box.xMax - box.xMin) >> 6);
        EXPECT_EQ(stroked.baseline, 35);
    }
    // Drawn in the outline colour.
    const TrueText::AtlasSize size = outline.get_size();
    std::vector<unsigned char> page(static_cast<std::size_t>(size.width) * size.height * 4);
    // PF_ARGB_BYTES puts alpha in the first byte whatever the machine's byte order, so page[i]
    // below is the coverage and the three bytes after it are the colour. The outline is black,
    // hence their sum of 0.
    outline.draw({page.data(), TrueText::PF_ARGB_BYTES, size.width * 4, size.width, size.height});
    int covered = 0;
    for (std::size_t i = 0; i < page.size(); i += 4) {
        if (page[i] != 0) {
            ++covered;
            EXPECT_EQ(page[i + 1] + page[i + 2] + page[i + 3], 0);
        }
    }
    // Without this a blank page would pass, since the colour is checked just where alpha is not 0.
    EXPECT_GT(covered, 100);

    // font_ has its outline switched on by now, so the case without an outline needs a fresh font.
    const TrueText::Font plain_font = font_of(sans, 32);
    EXPECT_FALSE(TrueText::GlyphAtlasSet(plain_font).get_outline_atlas());
}

TEST_F(AtlasTest, QuadsOfAStringStartAtTheOriginAndStepByTheAdvances)
{
    const TrueText::GlyphAtlas atlas = glyphs(u"0123456789", 100);
    const auto records = atlas.get_records();
    TrueText::AtlasText text;
    text.set_atlas(records);
    text.set_text(u"123");
    const std::vector<TrueText::AtlasQuad> quads = text.get_quads();
    ASSERT_EQ(quads.size(), 3u);
    // The pen is kept in 26.6 and cut to whole pixels only when a quad is placed, so fractions add
    // up: two advances of 96 make 192 / 64 = 3, while cutting them one by one would give 2.
    int pen = 0;
    std::vector<TrueText::AtlasQuad> expected;
    for (const char16_t c : std::u16string(u"123")) {
        const TrueText::GlyphRecord& r = records->glyphs.at(c);
        // The source corners are the record's, moved by the page origin. x is the bearing plus the
        // pen; y is the top's distance from the baseline plus the line height of 32, so a top 20
        // rows above its baseline gives 12 wherever its row lies on the page.
        expected.push_back({r.left + records->origin_x, r.top + records->origin_y, r.right + records->origin_x,
                            r.bottom + records->origin_y, r.bearing_position - r.left + pen / 64,
                            r.top - r.baseline + 32, r.descent});
        pen += r.advance;
    }
    // The quads are then shifted together so that the smallest x and y become 0. The shift keeps
    // their distances, so a glyph lower than its neighbours stays lower.
    int min_x = expected[0].x, min_y = expected[0].y;
    for (const auto& quad : expected) {
        min_x = std::min(min_x, quad.x);
        min_y = std::min(min_y, quad.y);
    }
    for (auto& quad : expected) {
        quad.x -= min_x;
        quad.y -= min_y;
    }
    EXPECT_EQ(quads, expected);
    EXPECT_EQ(std::min({quads[0].x, quads[1].x, quads[2].x}), 0);
    EXPECT_EQ(std::min({quads[0].y, quads[1].y, quads[2].y}), 0);
    // source_right is the last column inside the quad, hence the + 1 when turning it into a width.
    EXPECT_EQ(text.get_size().width, quads[2].x + quads[2].source_right - quads[2].source_left + 1 - quads[0].x);

    // y up: measured from the baseline upwards.
    text.set_y_up(true);
    text.set_text(u"123");
    const std::vector<TrueText::AtlasQuad> up = text.get_quads();
    const TrueText::GlyphRecord& one = records->glyphs.at(u'1');
    const TrueText::GlyphRecord& two = records->glyphs.at(u'2');
    // With y up, a quad's y is the height of its bottom edge above the baseline, which is baseline
    // - bottom. Comparing differences leaves out the shift common to the quads.
    EXPECT_EQ(up[1].y - up[0].y, (two.baseline - two.bottom) - (one.baseline - one.bottom));
    EXPECT_TRUE(text.get_y_up());
    // Setting an atlas puts y back to pointing down, even when the records are the same, so a
    // caller that wants y up has to set it after the atlas.
    text.set_atlas(records);
    EXPECT_FALSE(text.get_y_up());
}

TEST_F(AtlasTest, TheBoxIsMeasuredForTheTextLaidOutLast)
{
    const auto records = glyphs(u"0123456789", 100).get_records();
    // Measures with an object that has held no other text, so its box cannot be left over from an
    // earlier one.
    const auto size_of = [&](const std::u16string& string) {
        TrueText::AtlasText fresh;
        fresh.set_atlas(records);
        fresh.set_text(string);
        return fresh.get_size();
    };
    TrueText::AtlasText text;
    text.set_atlas(records);
    text.set_text(u"1");
    // Asks for the size before the text changes, so that a box exists which would be stale in the
    // loop below.
    EXPECT_EQ(text.get_size().width, size_of(u"1").width);
    // The lengths go up, down and up again (4, 1, 5), so a box kept from the previous text would
    // be too small as well as too large.
    for (const std::u16string string : {u"1188", u"7", u"90210"}) {
        text.set_text(string);
        EXPECT_EQ(text.get_counts().glyph_quads, string.size());
        const TrueText::AtlasSize expected = size_of(string);
        EXPECT_EQ(text.get_layout().size.width, expected.width);
        EXPECT_EQ(text.get_size().height, expected.height);
        EXPECT_GT(expected.width, 0);
    }
}

TEST_F(AtlasTest, CharactersWithoutARecordAreSkipped)
{
    const auto records = glyphs(u"12").get_records();
    TrueText::AtlasText plain;
    plain.set_atlas(records);
    plain.set_text(u"12");
    TrueText::AtlasText gaps;
    gaps.set_atlas(records);
    gaps.set_text(u"x1\xD800y2z");
    EXPECT_EQ(gaps.get_quads(), plain.get_quads());
    TrueText::AtlasText none;
    none.set_atlas(records);
    none.set_text(u"xyz");
    EXPECT_TRUE(none.get_quads().empty());
    EXPECT_EQ(none.get_size().width, 0);
    // Has a text but was given no records at all.
    TrueText::AtlasText nothing;
    nothing.set_text(u"12");
    EXPECT_TRUE(nothing.get_quads().empty());
}

// The quads of a text worked out straight from the records' maps: source
// moved by the origin, pen in 26.6, y down, then moved to start at (0, 0)
// by the glyph quads' bounds.
std::pair<std::vector<TrueText::AtlasQuad>, std::vector<TrueText::AtlasQuad>>
reference_quads(const TrueText::GlyphRecords& glyph_records, const TrueText::GlyphRecords& outline_records,
                const std::u16string& text)
{
    std::vector<TrueText::AtlasQuad> glyphs;
    std::vector<TrueText::AtlasQuad> outlines;
    // Both kinds of quad are placed with the glyph records' line height, which brings a stroke
    // onto its glyph's baseline although its row is taller. A glyph with top 5 on baseline 32 gets
    // y = 5; a stroke with top 5 on baseline 35 gets y = 2, three rows higher.
    const auto quad = [&](const TrueText::GlyphRecords& records, const TrueText::GlyphRecord& r, int pen) {
        return TrueText::AtlasQuad{r.left + records.origin_x,
                                   r.top + records.origin_y,
                                   r.right + records.origin_x,
                                   r.bottom + records.origin_y,
                                   r.bearing_position - r.left + pen / 64,
                                   r.top - r.baseline + glyph_records.line_height,
                                   r.descent};
    };
    int pen = 0;
    for (const char16_t c : text) {
        const auto glyph = glyph_records.glyphs.find(c);
        if (glyph == glyph_records.glyphs.end())
            continue;
        glyphs.push_back(quad(glyph_records, glyph->second, pen));
        // at() throws when the outline records lack a character the glyph records hold, so both
        // pages must be given the same dictionary.
        outlines.push_back(quad(outline_records, outline_records.glyphs.at(c), pen));
        pen += glyph->second.advance;
    }
    // The outlines take no part in the bounds, so a stroke reaching beyond its glyph can end up at
    // a negative position. Without quads the bounds stay at INT_MAX, but then there is nothing to
    // shift.
    int min_x = INT_MAX, min_y = INT_MAX;
    for (const auto& q : glyphs) {
        min_x = std::min(min_x, q.x);
        min_y = std::min(min_y, q.y);
    }
    for (auto* quads : {&glyphs, &outlines}) {
        for (auto& q : *quads) {
            q.x -= min_x;
            q.y -= min_y;
        }
    }
    return {glyphs, outlines};
}

// The flat table finds what the map holds, in and out of its range; with no
// records it finds nothing.
TEST_F(AtlasTest, GlyphTableFindsTheMapsRecords)
{
    TrueText::GlyphTable table;
    EXPECT_EQ(table.find(u'0'), nullptr);
    EXPECT_EQ(table.find(u'\u20ac'), nullptr);
    const auto records = glyphs(u"09,\u00e9\u20ac").get_records();
    table.set(records);
    for (const char16_t c : std::u16string(u"0159,a\x7f\u00e9\u00fc\u20ac\u3001")) {
        const auto found = records->glyphs.find(c);
        // Compares addresses, not contents: the table has to point at the map's own records, which
        // records keeps alive here.
        EXPECT_EQ(table.find(c), found == records->glyphs.end() ? nullptr : &found->second) << static_cast<int>(c);
    }
}

// Characters below U+0080 are looked up once when the records are set, the
// others in the map at every rebuild: both give the records' quads.
TEST_F(AtlasTest, EveryCharacterFindsItsRecordsWhereverItIsLookedUp)
{
    font_.outline().set_enabled(true);
    font_.outline().set(2.0f, {255, 0, 0, 0});
    TrueText::GlyphAtlasSet set(font_);
    const std::u16string dictionary = u"0123456789,\u00e9\u20ac\u3001";
    set.get_glyph_atlas().set_text(dictionary);
    set.get_outline_atlas().set_text(dictionary);
    const auto glyph_records = set.get_glyph_atlas().get_records();
    const auto outline_records = set.get_outline_atlas().get_records();
    TrueText::AtlasText text;
    text.set_atlas(glyph_records);
    text.set_outline_atlas(outline_records);
    // The samples are ASCII alone, both ranges mixed, the upper range alone, a mix with characters
    // that have no record, and a text in which none has one.
    const std::u16string samples[] = {u"12,345", u"\u00e91\u20ac2\u3001", u"\u20ac\u00e9\u3001", u"1\u00fc2a",
                                      u"a\u00fc"};
    for (const std::u16string& sample : samples) {
        SCOPED_TRACE(testing::Message() << sample.size() << " units, first " << static_cast<int>(sample[0]));
        text.set_text(sample);
        const auto [glyphs, outlines] = reference_quads(*glyph_records, *outline_records, sample);
        EXPECT_EQ(text.get_quads(), glyphs);
        EXPECT_EQ(text.get_outline_quads(), outlines);
    }

    // New records replace the old ones' lookups; none leave no quads.
    const auto two = glyphs(u"2\u20ac").get_records();
    // These records hold just two of the four characters set below, so a lookup left over from the
    // larger dictionary would show up as an extra quad.
    text.set_atlas(two);
    text.set_outline_atlas(two);
    text.set_text(u"1\u00e92\u20ac");
    EXPECT_EQ(text.get_quads(), reference_quads(*two, *two, u"1\u00e92\u20ac").first);
    ASSERT_EQ(text.get_quads().size(), 2u);
    // No set_text() follows: dropping the records alone must be enough to drop the quads built
    // from them.
    text.set_atlas(nullptr);
    EXPECT_TRUE(text.get_quads().empty());
}

TEST_F(AtlasTest, OutlineQuadsFollowTheGlyphPen)
{
    font_.outline().set_enabled(true);
    font_.outline().set(2.0f, {255, 0, 0, 0});
    TrueText::GlyphAtlasSet set(font_);
    // The set hands out handles to the same atlas, so the text set through this one shows in the
    // records fetched through another call below.
    set.get_glyph_atlas().set_text(u"12");
    set.get_outline_atlas().set_text(u"12");
    TrueText::AtlasText text;
    text.set_atlas(set.get_glyph_atlas().get_records());
    text.set_outline_atlas(set.get_outline_atlas().get_records());
    text.set_text(u"212");
    ASSERT_EQ(text.get_outline_quads().size(), 3u);
    const auto& glyph = text.get_quads();
    const auto& outline = text.get_outline_quads();
    // The stroke reaches the width to the left of the glyph.
    EXPECT_NEAR(glyph[1].x - outline[1].x, 2, 1);
    // Quads 0 and 2 are both the character 2, so their bearings cancel out and the distance is
    // purely the pen's. Equal distances mean that the strokes step by the glyphs' advances.
    EXPECT_EQ(glyph[2].x - glyph[0].x, outline[2].x - outline[0].x);
}

// Records far beyond any page clamp their quads' values at int's limits
// instead of overflowing; the layout counts and measures what the quads
// hold.
TEST_F(AtlasTest, HostileRecordsClampTheirQuadsAndTheLayoutFollows)
{
    auto records = std::make_shared<TrueText::GlyphRecords>();
    // Adding left = 2 gives INT_MAX - 2, which still fits; adding right = 6 would pass INT_MAX by
    // 2 and is clamped.
    records->origin_x = INT_MAX - 4;
    records->glyphs[u'a'] = {.bearing_position = INT_MIN + 10, .baseline = 8, .advance = 64, .descent = 3,
                             .left = 2, .top = 0, .right = 6, .bottom = 9};
    records->glyphs[u'b'] = {.bearing_position = INT_MAX, .baseline = 8, .advance = 64, .descent = 5,
                             .left = 2, .top = 0, .right = 6, .bottom = 9};
    TrueText::AtlasText text;
    text.set_atlas(records);
    text.set_text(u"ab");
    const auto& quads = text.get_quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].source_left, INT_MAX - 2);
    EXPECT_EQ(quads[0].source_right, INT_MAX);
    EXPECT_EQ(quads[0].x, 0);
    // Before the shift a is at INT_MIN + 10 - 2 and b at INT_MAX - 2 plus a pen of one pixel.
    // Moving a to 0 would carry b far past the int range, so it stops at INT_MAX, and so does the
    // width.
    EXPECT_EQ(quads[1].x, INT_MAX);
    const TrueText::AtlasLayout& layout = text.get_layout();
    EXPECT_EQ(layout.size.width, INT_MAX);
    // top 0 to bottom 9 counts both rows, which makes 10. The descent below is the larger of 3 and
    // 5.
    EXPECT_EQ(layout.size.height, 10);
    EXPECT_EQ(layout.descent, 5);
    EXPECT_EQ(layout.glyph_quads, 2u);
    EXPECT_EQ(layout.outline_quads, 0u);
}

TEST_F(AtlasTest, EmptyTextsAndMissingFontsGiveEmptyPages)
{
    EXPECT_EQ(glyphs(u"").get_size().width, 0);
    EXPECT_TRUE(glyphs(u"").get_records()->glyphs.empty());
    // A default-made Font has no face. The layout still returns a records object, so callers can
    // read its empty map without a null check.
    const TrueText::PlainAtlasLayouter none{TrueText::Font()};
    EXPECT_TRUE(none.layout(u"abc", 10).records->glyphs.empty());
    const TrueText::GlyphAtlas atlas(std::make_shared<TrueText::PlainAtlasLayouter>(TrueText::Font()), 0);
    atlas.set_text(u"abc");
    EXPECT_EQ(atlas.get_size().height, 0);
    unsigned char pixel[4] = {};
    // Drawing an empty page has to be a harmless call, even with a real buffer behind it.
    atlas.draw({pixel, TrueText::PF_ARGB_WORD, 4, 1, 1});
    TrueText::GlyphAtlasSet no_font{TrueText::Font()};
    EXPECT_FALSE(no_font.get_outline_atlas());
    EXPECT_TRUE(no_font.get_glyph_atlas().get_records()->glyphs.empty());
}

TEST_F(AtlasTest, PagesAreClippedToTheBufferTheyAreDrawnInto)
{
    const TrueText::GlyphAtlas atlas = glyphs(u"WWWW");
    std::vector<unsigned char> memory(8 * 4 * 8, 0x44);
    // The target is a window of 4 by 4 pixels, two rows down in a block of 8 by 8, and the stride
    // is that of the whole block. Four letters at size 32 are far larger than the window, so
    // clipping is needed on the right and at the bottom.
    atlas.draw({memory.data() + 8 * 4 * 2, TrueText::PF_ARGB_WORD, 8 * 4, 4, 4});
    for (int row = 0; row < 8; ++row) {
        for (int x = 0; x < 8; ++x) {
            if (row >= 2 && row < 6 && x < 4)
                continue;
            // Rows 0, 1, 6 and 7 and columns 4 to 7 must keep the fill; a changed pixel there
            // means a write outside the window.
            EXPECT_EQ(memory[(row * 8 + x) * 4], 0x44) << row << "," << x;
        }
    }
}

} // namespace
