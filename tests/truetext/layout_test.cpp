// Layout: tokens of both policies, measuring with kerning, line filling and
// alignment, checked against widths computed here from the words.

#include <algorithm>

#include "bare_freetype.h"
#include "truetext/layout.h"
#include "truetext/layouter.h"
#include "truetext_test_support.h"

namespace {

using namespace truetext_test;
using TrueText::DefaultBreakPolicy;
using TrueText::JapaneseBreakPolicy;

// Cuts the text at the offsets a policy returns, so that expectations can be written as plain
// strings. A token holds just a start and a length, so the text passed here must be the very one
// that was tokenized.
std::vector<std::u16string> token_texts(const TrueText::BreakPolicy& policy, const std::u16string& text)
{
    std::vector<std::u16string> result;
    for (const TrueText::Token& token : policy.tokenize(text))
        result.push_back(text.substr(token.start, token.length));
    return result;
}

// Each line's tokens as text.
std::vector<std::vector<std::u16string>> lines_of(const TrueText::Layout& layout)
{
    std::vector<std::vector<std::u16string>> lines;
    for (const auto& tokens : layout.token_lines) {
        // The line is added before its tokens are read, so a line without tokens still comes out
        // as an empty vector. The {} entries in the expected lines depend on this.
        lines.emplace_back();
        for (const TrueText::Token& token : tokens)
            lines.back().push_back(layout.text.substr(token.start, token.length));
    }
    return lines;
}

// Runs both policies over one table. The default policy keeps words and runs of spaces whole,
// while the Japanese one splits per character and glues one closing mark to the character before
// it: "う。。" becomes "う。" and "。".
TEST(BreakPolicies, SplitTextsIntoTokens)
{
    using Texts = std::vector<std::u16string>;
    // The policy is held by reference, bound to the shared instance. The text with the embedded
    // null is built with an explicit length of 5; from the bare literal it would end at the null
    // before the policy saw it. The expected result shows that tokenizing stops there. "\r\n" is
    // one token but "\n\r" is two, and unpaired surrogates count as word characters.
    const struct {
        const TrueText::BreakPolicy& policy;
        std::u16string text;
        Texts tokens;
    } cases[] = {
        {DefaultBreakPolicy::instance(), u"", {}},
        {DefaultBreakPolicy::instance(), u"ab  cd", {u"ab", u"  ", u"cd"}},
        {DefaultBreakPolicy::instance(), u"a\r\nb\n\r", {u"a", u"\r\n", u"b", u"\n", u"\r"}},
        {DefaultBreakPolicy::instance(), u"ab\u00ADcd\te", {u"ab", u"\u00AD", u"cd", u"\t", u"e"}},
        {DefaultBreakPolicy::instance(), std::u16string(u"ab\0cd", 5), {u"ab"}},
        {DefaultBreakPolicy::instance(), u"\xD800x \xDC00", {u"\xD800x", u" ", u"\xDC00"}},
        {JapaneseBreakPolicy::instance(), u"あ、いう。。", {u"あ、", u"い", u"う。", u"。"}},
        {JapaneseBreakPolicy::instance(), u"AB, C\n「D」", {u"A", u"B,", u" ", u"C", u"\n", u"「", u"D」"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(token_texts(c.policy, c.text), c.tokens) << narrow(c.text);
    // The full-width question mark counts as closing punctuation, the ASCII full stop does not.
    // The ASCII comma does, as "B," in the last case shows.
    EXPECT_TRUE(TrueText::is_closing_punctuation(u'\uFF1F'));
    EXPECT_FALSE(TrueText::is_closing_punctuation(u'.'));
}

// Gives the layout tests a 20 pixel sans font and short ways to measure with it. The font is a
// member, so it is destroyed after TearDown has shut the library down.
class LayoutTest : public TrueTextTest {
protected:
    void SetUp() override
    {
        // The base class starts the library, so this call comes before the font is made.
        TrueTextTest::SetUp();
        font_ = font_of(sans, 20);
    }

    std::shared_ptr<TrueText::Layout> layout(const std::u16string& text, int width, int alignment = 0) const
    {
        return layouter().layout(text, width, alignment);
    }
    // Built anew from font_ on each call, so a test that changes font_ sees the change in its next
    // layout or measurement.
    TrueText::Layouter layouter() const { return TrueText::Layouter(DefaultBreakPolicy::instance(), font_); }
    // The width is the extent of the glyphs' boxes, while the advance is how far the pen moves.
    // Line filling adds up advances, so the tests of line breaks use advance_of.
    int width_of(const std::u16string& word) const { return layouter().measure_word(word).width; }
    int advance_of(const std::u16string& word) const { return layouter().measure_word(word).advance; }
    int space() const { return layouter().space_advance().advance; }

    TrueText::Font font_;
};

using Lines = std::vector<std::vector<std::u16string>>;

// Limits are computed from measured advances instead of fixed pixel counts, so the cases sit
// exactly on the edge between fitting and wrapping.
TEST_F(LayoutTest, LinesBreakWhereTheRulesSay)
{
    const int aaa = advance_of(u"aaa");
    const int bbb = advance_of(u"bbb");
    const int s = space();
    const int wide = advance_of(u"wwwwwwww");
    // These three conditions make the table valid for the font at hand. The long word must
    // overflow the limit of 40, "bbb" must fit a line limited to aaa + s, and "  b" must fit there
    // too: 2s + b < aaa + s is the same as s + b < aaa.
    ASSERT_GT(wide, 40);
    ASSERT_LT(bbb, aaa + s);
    ASSERT_LT(s + advance_of(u"b"), aaa);
    const struct {
        std::u16string text;
        // A width of -1 sets no limit, whereas 0 is a real limit that nothing fits. There the word
        // still gets its line, and an empty line follows it.
        int width;
        Lines lines;
    } cases[] = {
        {u"", -1, {{}}},
        {u"a\r\nb", -1, {{u"a"}, {u"b"}}},
        {u"a\n\nb", -1, {{u"a"}, {}, {u"b"}}},
        // The test is strictly less: a line exactly as wide as the limit wraps.
        {u"aaa bbb", aaa + s + bbb, {{u"aaa", u" "}, {u"bbb"}}},
        {u"aaa bbb", aaa + s + bbb + 1, {{u"aaa", u" ", u"bbb"}}},
        // The space at the break is dropped; spaces after a newline stay.
        {u"aaa bbb", aaa + s, {{u"aaa"}, {u"bbb"}}},
        {u"aaa\n  b", aaa + s, {{u"aaa"}, {u"  ", u"b"}}},
        // A token that does not fit an empty line stands alone and ends it.
        {u"aaa bbb", aaa, {{u"aaa"}, {u" "}, {u"bbb"}, {}}},
        // A word wider than the limit stands alone.
        {u"a wwwwwwww b", 40, {{u"a", u" "}, {u"wwwwwwww"}, {u" ", u"b"}}},
        {u"wwwwwwww", 0, {{u"wwwwwwww"}, {}}},
    };
    for (const auto& c : cases) {
        const auto result = layout(c.text, c.width);
        EXPECT_EQ(lines_of(*result), c.lines) << narrow(c.text) << " at " << c.width;
        EXPECT_EQ(result->line_count(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(result->line_height, 20);
    }
    const auto filled = layout(u"aaa bbb", aaa + s + bbb + 1);
    // The width of a line is the sum of its advances, spaces included. It is one less than the
    // limit, which is why the whole text stayed on one line.
    EXPECT_EQ(filled->lines[0].width, aaa + s + bbb);
}

TEST_F(LayoutTest, LineHeightIsTheSizeTruncated)
{
    // The size 20.9 gives a line height of 20, not 21, and even an empty text has that height for
    // its single line.
    font_.set_size(20.9f);
    EXPECT_EQ(layout(u"", -1)->line_height, 20);
}

// Repeats the measuring of a word with plain FreeType calls and compares the outcome. The sums
// stay in FreeType's units of 1/64 pixel and are divided just when a result is stored. Rounding
// each step instead would let the error grow along the word.
TEST_F(LayoutTest, WordsMeasureWithFreeTypesAdvancesKerningAndBoxes)
{
    const BareFreeType bare(read_file(sans), 20);
    const std::u16string word = u"AVQuobble";
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    std::vector<int> positions;
    FT_Pos left = 0, right = 0, lowest = 0;
    for (const char16_t c : word) {
        const FT_UInt index = bare.index(c);
        // Index 0 is FreeType's missing glyph and also the start value here, so the first letter
        // gets no kerning.
        if (previous != 0) {
            FT_Vector kerning;
            FT_Get_Kerning(bare.face(), previous, index, FT_KERNING_DEFAULT, &kerning);
            pen += kerning.x;
        }
        // The position is taken after kerning and before the glyph's own advance. A pen at 700
        // gives 700 / 64 = 10.
        positions.push_back(static_cast<int>(pen / 64));
        const FT_BBox box = bare.box(c);
        // The first glyph sets the left edge outright, because a minimum with the initial 0 would
        // hide a positive side bearing. The right edge and the lowest point do start from 0.
        left = positions.size() == 1 ? box.xMin + pen : std::min(left, box.xMin + pen);
        right = std::max(right, box.xMax + pen);
        lowest = std::min(lowest, box.yMin);
        pen += bare.advance(c);
        previous = index;
    }
    const TrueText::WordMetrics metrics = layouter().measure_word(word);
    EXPECT_EQ(metrics.positions, positions);
    EXPECT_EQ(metrics.width, static_cast<int>((right - left) / 64));
    EXPECT_EQ(metrics.left, static_cast<int>(left / 64));
    // FreeType's y axis points up, so parts below the baseline are negative and the sign is
    // turned: a lowest point of -256 is a descent of 4.
    EXPECT_EQ(metrics.descent, static_cast<int>(-lowest / 64));
    // Makes sure the comparison above was not merely 0 with 0.
    EXPECT_GT(metrics.descent, 0);
    EXPECT_EQ(layouter().measure_word(u"gy").descent, static_cast<int>(-bare.box(u'g').yMin / 64));
    EXPECT_EQ(layouter().space_advance().advance, static_cast<int>(bare.advance(u' ') / 64));
    EXPECT_EQ(layouter().measure_word(u"").width, 0);
}

TEST_F(LayoutTest, KernedPairsAreNarrowerOnlyInFacesWithKerning)
{
    // Widths are box extents and leave out the side bearings between the letters, so the sum gets
    // a quarter of a space as slack.
    EXPECT_LT(width_of(u"AV"), width_of(u"A") + width_of(u"V") + space() / 4);
    const TrueText::Layouter kerned(DefaultBreakPolicy::instance(), font_);
    // Both words start with "A", so its advance cancels out and a difference between the second
    // positions can come from kerning alone. In the mono face, which has no kerning table, they
    // are equal.
    EXPECT_LT(kerned.measure_word(u"AV").positions[1], kerned.measure_word(u"AA").positions[1]);
    const TrueText::Layouter plain(DefaultBreakPolicy::instance(), font_of(mono, 20));
    EXPECT_EQ(plain.measure_word(u"AV").positions[1], plain.measure_word(u"AA").positions[1]);
}

// The soft hyphen remains a word of its own in the line, with width 0, so words and tokens keep
// matching by index. A run of two spaces is one word two spaces wide.
TEST_F(LayoutTest, SoftHyphensTakeNoWidthAndTabsOneSpace)
{
    const auto hyphen = layout(u"ab\u00ADcd", -1);
    ASSERT_EQ(hyphen->lines[0].words.size(), 3u);
    EXPECT_EQ(hyphen->lines[0].words[1].width, 0);
    EXPECT_EQ(hyphen->lines[0].width, advance_of(u"ab") + advance_of(u"cd"));
    const auto tab = layout(u"ab\tcd", -1);
    EXPECT_EQ(tab->lines[0].words[1].width, space());
    EXPECT_EQ(layout(u"ab  cd", -1)->lines[0].words[1].width, 2 * space());
}

// Without a limit, lines are aligned against the widest line of the text. With widths of 100 and
// 21, alignment 1 shifts the short line by 79 / 2 = 39 and alignment 2 by 79. An unknown value
// such as 7 acts like 0.
TEST_F(LayoutTest, AlignmentShiftsEveryGlyphOfALine)
{
    const std::u16string text = u"wide wide wide\nab";
    const auto left = layout(text, -1, 0);
    const int widest = left->lines[0].width;
    const int narrow = left->lines[1].width;
    // Reads the second glyph, so the shift is seen to reach beyond the first one of the word.
    const int base = left->lines[1].words[0].positions[1];
    const struct {
        int alignment;
        int shift;
    } cases[] = {{0, 0}, {1, (widest - narrow) / 2}, {2, widest - narrow}, {7, 0}};
    for (const auto& c : cases) {
        const auto aligned = layout(text, -1, c.alignment);
        EXPECT_EQ(aligned->lines[1].words[0].positions[1], base + c.shift) << c.alignment;
        EXPECT_EQ(aligned->lines[0].words[0].positions, left->lines[0].words[0].positions);
    }
}

// Texts of the credits and the main menu in the fonts that show them: from
// the origin of the glyph before a run of spaces to the origin of the glyph
// after it is that glyph's advance and the run's spaces, whatever the side
// bearings of the words around it.
TEST_F(LayoutTest, EverySpaceAdvancesThePenFromTheGlyphBeforeIt)
{
    const struct {
        std::string face;
        float size;
        std::u16string text;
    } cases[] = {
        {sans, 20, u"DejaVu Sans and DejaVu Sans Bold, by the DejaVu team"},
        {sans, 20, u"DejaVu changes are in the public domain."},
        {sans, 20, u"Copyright \u00A9 2003 Bitstream, Inc."},
        {sans, 20, u"Reach a total score of 500,000 to open Zen"},
        {sans_bold, 26, u"Art and  Sound\nGame Design"},
        {sans_bold, 48, u"jump over it"},
    };
    for (const auto& c : cases) {
        const BareFreeType bare(read_file(c.face), c.size);
        const TrueText::Layouter layouter(DefaultBreakPolicy::instance(), font_of(c.face, c.size));
        const int space = layouter.space_advance().advance;
        std::vector<TrueText::GlyphPlace> places;
        TrueText::for_each_glyph_place(*layouter.layout(c.text, -1, 0),
                                       [&](const TrueText::GlyphPlace& place) { places.push_back(place); });
        int spaces = 0;
        for (std::size_t i = 1; i < places.size(); ++i) {
            const std::size_t before = places[i - 1].index;
            const std::size_t after = places[i].index;
            // Neighbouring indices belong to one word, and a change of baseline is a new line.
            // What remains is a gap of spaces.
            if (places[i].baseline != places[i - 1].baseline || after == before + 1)
                continue;
            ++spaces;
            // In "Art and  Sound" the "d" has index 6 and the "S" index 9, so 9 - 6 - 1 = 2 spaces
            // are added to the advance of "d".
            const double expected = bare.advance(c.text[before]) / 64.0 + static_cast<double>(after - before - 1) * space;
            // Places are whole pixels while the reference keeps fractions, so an error below one
            // pixel passes and a full pixel fails.
            EXPECT_NEAR(static_cast<double>(places[i].x - places[i - 1].x), expected, 0.999)
                << narrow(c.text) << ": the space after \"" << narrow(c.text.substr(0, before + 1)) << "\"";
        }
        const std::vector<TrueText::Token> tokens = DefaultBreakPolicy::instance().tokenize(c.text);
        // The number of gaps must match the space tokens. Without this, a layout that lost its
        // spaces would skip the checks in the loop and pass.
        EXPECT_EQ(spaces, std::count_if(tokens.begin(), tokens.end(), [](const auto& token) { return token.space; }))
            << narrow(c.text);
    }
}

TEST_F(LayoutTest, TheJapanesePolicyNeverSeparatesOneClosingMark)
{
    const TrueText::Font font = font_of(cjk, 20);
    const TrueText::Layouter japanese(JapaneseBreakPolicy::instance(), font);
    const int one = japanese.measure_word(u"あ").advance;
    // The closing mark must be as wide as a character, or the arithmetic below does not hold. "あい"
    // takes two widths and "う。" would make four, over the limit. On the next line "う。" and "。"
    // make three, and the extra pixel in the limit lets them pass the strict comparison.
    ASSERT_EQ(japanese.measure_word(u"う。").advance, 2 * one);
    // Room for three characters: "う。" does not fit after "あい" and moves on whole.
    const auto result = japanese.layout(u"あいう。。え", 3 * one + 1, 0);
    EXPECT_EQ(lines_of(*result), (Lines{{u"あ", u"い"}, {u"う。", u"。"}, {u"え"}}));
}

TEST_F(LayoutTest, NoFontIsAnAssertion)
{
    // A layouter can be built with an empty font; the error comes when it is asked to lay out.
    const TrueText::Layouter none(DefaultBreakPolicy::instance(), TrueText::Font());
    EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(none.layout(u"x", -1, 0)),
              "Assertion failed. Unable to layout text without a font.");
}

TEST_F(LayoutTest, InvalidUtf16IsLaidOutAsUnits)
{
    const auto result = layout(u"\xD800\xD800 \xDFFF\xFFFF", 50);
    // Two unpaired surrogates give two positions, one per code unit, and no error is raised.
    EXPECT_EQ(result->lines[0].words[0].positions.size(), 2u);
}

// Quadratic work on these would not end within the test timeout.
TEST_F(LayoutTest, AMillionCharactersLayOutInLinearTime)
{
    std::u16string words;
    while (words.size() < 1000000)
        words += u"quobble ";
    const auto wrapped = layout(words, 300, 1);
    EXPECT_GT(wrapped->line_count(), 10000);
    // One word of a million letters is far wider than 300, yet it stays whole on the first line.
    const auto single = layout(std::u16string(1000000, u'x'), 300);
    EXPECT_EQ(single->lines[0].words[0].positions.size(), 1000000u);
    const TrueText::Layouter japanese(JapaneseBreakPolicy::instance(), font_of(cjk, 12));
    // At about 12 pixels a character, 16 fit below 200, which makes some 62500 lines.
    EXPECT_GT(japanese.layout(std::u16string(1000000, u'あ'), 200, 2)->line_count(), 50000);
}

} // namespace
