// The Text node on the recording device: its words and attributes, the
// shared fonts, what it saves, the transparency gate, clones and font
// switches, and the failures of its fonts.

#include "norv/lib3d/node/text.h"

#include <string>

#include <gtest/gtest.h>

#include "norv/core/string_table.h"
#include "norv/font/font_rep_cache.h"
#include "norv/lib3d/node/proportional_text_impl.h"
#include "norv/lib3d/node/symbol_atlas_text_impl.h"
#include "norv/lib3d/node/truetype_text_impl.h"
#include "norv/xml/stream_writer.h"
#include "norv/xml/xml_test_support.h"
#include "text_stage.h"

namespace norv::lib3d::node {
namespace {

using testing_support::expect_bad_resource;
using testing_support::TextStage;

// Turns a UTF-16 literal into the string type that the node's text functions take and return, so
// that both sides of a comparison are WStrings.
WString wide(const char16_t* text)
{
    return WString(text);
}

// Copies the characters one by one into a std::string, which gtest can compare with a plain
// literal and print when a test fails.
std::string narrow(const String& text)
{
    return {text.begin(), text.end()};
}

class TextNodeTest : public TextStage {};

// One table row: the attribute as a scene spells it, and the layout field that must hold the
// result.
struct Word {
    const char* attribute;
    const char* value;
    // A pointer to member, so that one loop can check different fields. It fits only fields of
    // type int.
    int TextLayoutParams::*field;
    // Written as a plain number rather than an enumerator, so renumbering the enumerators fails
    // the test.
    int expected;
};

TEST_F(TextNodeTest, WordsOfEveryTableInBothSpellings)
{
    const Word words[] = {
        {"Alignment", "LEFT", &TextLayoutParams::alignment, 0},
        {"Alignment", "CENTER", &TextLayoutParams::alignment, 1},
        {"Alignment", "RIGHT", &TextLayoutParams::alignment, 2},
        {"VAlignment", "TOP", &TextLayoutParams::vertical_alignment, 0},
        {"VAlignment", "VA_TOP", &TextLayoutParams::vertical_alignment, 0},
        {"VAlignment", "MIDDLE", &TextLayoutParams::vertical_alignment, 1},
        {"VAlignment", "VA_MIDDLE", &TextLayoutParams::vertical_alignment, 1},
        {"VAlignment", "BOTTOM_BASELINE", &TextLayoutParams::vertical_alignment, 2},
        {"VAlignment", "VA_BOTTOM_BASELINE", &TextLayoutParams::vertical_alignment, 2},
        {"VAlignment", "BOTTOM_BLOCK", &TextLayoutParams::vertical_alignment, 3},
        {"VAlignment", "VA_BOTTOM_BLOCK", &TextLayoutParams::vertical_alignment, 3},
        {"LayoutRules", "LR_DEFAULT", &TextLayoutParams::layout_rules, 0},
        {"LayoutRules", "DEFAULT", &TextLayoutParams::layout_rules, 0},
        {"LayoutRules", "LR_JAPANESE", &TextLayoutParams::layout_rules, 1},
        {"LayoutRules", "JAPANESE", &TextLayoutParams::layout_rules, 1},
        {"MaxWidth", "120", &TextLayoutParams::max_width, 120},
    };
    for (const Word& word : words) {
        SCOPED_TRACE(std::string(word.attribute) + "=" + word.value);
        // Each row starts from an empty root, so nodes of earlier rows do not pile up. The
        // reference from the previous round is out of scope by now and cannot dangle.
        root.delete_children();
        // The first row gives <Text Font='fonts/sans.font' Text='Hi' Alignment='LEFT'/>. Values
        // stand in single quotes, so none in the table may contain one.
        const Text& text = load_text("<Text Font='fonts/sans.font' Text='Hi' " + std::string(word.attribute) + "='" +
                                     word.value + "'/>");
        EXPECT_EQ(text.get_layout_params().*word.field, word.expected);
    }
}

TEST_F(TextNodeTest, WordsInOtherCaseAndBadValuesFailTheLoad)
{
    // Words must match in case exactly, and an empty word is refused too. 1e999 lies beyond the
    // range of a double (about 1.8e308), and nan is no usable number; both are errors rather than
    // being clamped.
    const char* refused[] = {"VAlignment='middle'", "VAlignment='Va_Middle'", "Alignment='center'",
                             "LayoutRules='japanese'", "Normalize='maybe'", "MaxWidth='wide'",
                             "Transparency='1e999'", "Transparency='nan'", "Alignment=''"};
    for (const char* attribute : refused) {
        SCOPED_TRACE(attribute);
        expect_bad_resource([&] { load("<Text Font='fonts/sans.font' " + std::string(attribute) + "/>"); },
                            "error parsing resource", "one.scene");
    }
}

TEST_F(TextNodeTest, FileTextIsUnescapedButAttributeTextIsNot)
{
    // The doubled backslashes are C++ escapes: the loader sees a backslash followed by n, t or x.
    // The first two pairs become a line break and a tab; the unknown pair \x keeps its backslash.
    Text& text = load_text("<Text Font='fonts/bitmap.font' Text='A\\nB\\tA\\x'/>");
    EXPECT_EQ(text.get_text(), wide(u"A\nB\tA\\x"));
    // Two lines measure twice the font's height.
    EXPECT_EQ(text.get_text_height(), 64.0f);
    // The same two characters set through the attribute stay a backslash and an n, so the text is
    // one line and measures 32 where the loaded one measured 64.
    ASSERT_TRUE(text.change_attribute(Atom("Text"), wide(u"A\\nB")));
    EXPECT_EQ(text.get_text(), wide(u"A\\nB"));
    EXPECT_EQ(text.get_text_height(), 32.0f);
    WString read;
    ASSERT_TRUE(text.get_attribute(Atom("Text"), read));
    EXPECT_EQ(read, wide(u"A\\nB"));
    // Characters beyond 8 bits stay as they are.
    Text& other = load_text("<Text Font='fonts/sans.font' Text='\xc3\xa9\xe2\x82\xac'/>");
    // The five bytes in the scene are the UTF-8 forms of two characters: c3 a9 is U+00E9 and e2 82
    // ac is U+20AC.
    EXPECT_EQ(other.get_text(), wide(u"\u00e9\u20ac"));
}

// One text, "menu/main/play", with an escaped line break.
class Table : public strings::Provider {
public:
    // Answers by reference, so both possible results are members that live as long as the table.
    // All three parts of the id must match; otherwise the placeholder comes back, never an empty
    // string.
    const WString& text(const Atom& group, const Atom& section, const Atom& key) const override
    {
        return group == Atom("menu") && section == Atom("main") && key == Atom("play") ? play_ : none_;
    }

private:
    WString play_{u"Play\\nnow"};
    WString none_{u"--- Not Found ---"};
};

TEST_F(TextNodeTest, TextIdTakesTheStringTablesTextUnescaped)
{
    const strings::Creator slot;
    Table table;
    // The provider is passed by address, so the local table has to live through both loads below.
    strings::set_provider(&table);
    // The id is split at its slashes into group, section and key. The table holds a backslash and
    // an n, which arrive in the node as a real line break.
    EXPECT_EQ(load_text("<Text Font='fonts/sans.font' TextId='menu/main/play'/>").get_text(), wide(u"Play\nnow"));
    EXPECT_EQ(load_text("<Text Font='fonts/sans.font' TextId='menu/main/quit'/>").get_text(),
              wide(u"--- Not Found ---"));
}

TEST_F(TextNodeTest, ColorDrivesTheShaderWhichAnimationsFind)
{
    // Diffuse and Emissive differ on purpose: reading Color gives 0 1 0, which shows that it comes
    // from Emissive. Writing Color, by contrast, sets both.
    Text& text = load_text("<Text Font='fonts/sans.font' Text='Hi'><Shader><Material Diffuse='0 0 1' "
                           "Emissive='0 1 0'/></Shader></Text>");
    math::Vector3<float> colour;
    ASSERT_TRUE(text.get_attribute(Atom("Color"), colour));
    EXPECT_EQ(colour, (math::Vector3<float>{0, 1, 0}));
    ASSERT_TRUE(text.change_attribute(Atom("Color"), math::Vector3<float>{1, 0.5f, 0}));
    EXPECT_EQ(text.get_material().colours.Diffuse, (math::Vector3<float>{1, 0.5f, 0}));
    EXPECT_EQ(text.get_material().colours.Emissive, (math::Vector3<float>{1, 0.5f, 0}));
    EXPECT_EQ(text.find_child(Atom("Shader"), true), &text.get_material());
    EXPECT_EQ(text.find_child(Atom("Other"), true), nullptr);
    // The item carries the material's colours.
    const std::vector<RenderItem> items = render();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].emissive, (math::Vector3<float>{1, 0.5f, 0}));
}

TEST_F(TextNodeTest, TransparencyGatesTheTextButNotTheChildren)
{
    // 0.998 is the first value tested that hides the text; 0.9979, set further down, draws it
    // again. Keep the two this close, as together they pin the limit.
    Node* scene = load("<Text Name='parent' Font='fonts/sans.font' Text='Hi' Transparency='0.998'>"
                       "<Text Name='child' Font='fonts/sans.font' Text='Ho'/></Text>"
                       "<Text Name='fontless' Text='Hi'><Text Font='fonts/sans.font' Text='Ha'/></Text>");
    Text& parent = *node_cast<Text>(scene->find_node(Atom("parent"), true));
    Text& fontless = *node_cast<Text>(scene->find_node(Atom("fontless"), true));
    double transparency = 0;
    ASSERT_TRUE(parent.get_attribute(Atom("Transparency"), transparency));
    EXPECT_FLOAT_EQ(static_cast<float>(transparency), 0.998f);
    // Only the child of the hidden parent: the node without a font draws
    // neither itself nor its child.
    std::vector<RenderItem> items = render();
    ASSERT_EQ(items.size(), 1u);
    // The child sets no Transparency. Its small value, not 0.998, shows that the item is the
    // child's and that the parent's transparency is not passed down.
    EXPECT_FLOAT_EQ(static_cast<float>(items[0].transparency), 0.001f);
    EXPECT_EQ(fontless.get_text_width(wide(u"Hi")), 0.0f);
    EXPECT_EQ(fontless.get_text_height(), 0.0f);
    // Without a font the node has no implementation to hold a transparency, so both writing and
    // reading report failure instead of throwing.
    EXPECT_FALSE(fontless.change_attribute(Atom("Transparency"), 0.5));
    EXPECT_FALSE(fontless.get_attribute(Atom("Transparency"), transparency));
    ASSERT_TRUE(parent.change_attribute(Atom("Transparency"), 0.9979));
    // The parent and its child; the fontless pair still adds nothing.
    EXPECT_EQ(render().size(), 2u);
}

TEST_F(TextNodeTest, FontNamesShareOneRepresentationInAnyCaseAndSlashes)
{
    {
        Node* scene = load("<Text Font='Fonts\\Sans.FONT' Text='a'/><Text Font='fonts/sans.font' Text='b'/>"
                           "<Text Font='FONTS/sans.font' Text='c'/>");
        EXPECT_EQ(FontRepHandle::cached_count(), 1u);
        EXPECT_EQ(TextFontHandle::cached_count(), 1u);
        Text& first = *node_cast<Text>(scene->get_children().front());
        // Sharing ignores case and slash direction, but each node keeps the name as it was spelled
        // for it.
        EXPECT_EQ(narrow(first.get_font_name()), "Fonts\\Sans.FONT");
        // Two nodes still use the font after this, so the count stays at 1. It reaches 0 only once
        // the last of them is gone.
        delete &first;
        EXPECT_EQ(FontRepHandle::cached_count(), 1u);
    }
    root.delete_children();
    EXPECT_EQ(FontRepHandle::cached_count(), 0u);
    EXPECT_EQ(TextFontHandle::cached_count(), 0u);
}

// Gives the XML of one node. The bytes are copied while the writer still exists, so write_element
// must have passed everything to the stream by the time it returns.
std::string saved(Node& node)
{
    xml::testing_support::MemoryOutputStream out;
    xml::StreamWriter writer(out);
    writer.write_element("Text", node);
    return out.bytes;
}

TEST_F(TextNodeTest, SavesOnlyWhatDiffersFromTheDefaults)
{
    Text& plain = load_text("<Text Font='Fonts/Sans.font' Text='Hi' VAlignment='TOP' MaxWidth='50'/>");
    const std::string defaults = saved(plain);
    EXPECT_NE(defaults.find("Font=\"Fonts/Sans.font\""), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("Text=\"Hi\""), std::string::npos) << defaults;
    EXPECT_NE(defaults.find("<Shader"), std::string::npos) << defaults;
    // Searching for Alignment also catches VAlignment, which contains it, so the TOP given above
    // must not be written either. MaxWidth is expected to be absent although the scene gives 50.
    for (const char* absent : {"Alignment", "Normalize", "MaxWidth", "Transparency", "LayoutRules"})
        EXPECT_EQ(defaults.find(absent), std::string::npos) << absent << " in " << defaults;

    Text& set = load_text("<Text Font='fonts/sans.font' Text='a\\nb' Alignment='RIGHT' Normalize='false'/>");
    const std::string changed = saved(set);
    EXPECT_NE(changed.find("Alignment=\"RIGHT\""), std::string::npos) << changed;
    EXPECT_NE(changed.find("Normalize=\"false\""), std::string::npos) << changed;
    // The line break is written as the load reads it back.
    EXPECT_NE(changed.find("Text=\"a\\nb\""), std::string::npos) << changed;

    Text& empty = load_text("<Text/>");
    EXPECT_EQ(saved(empty).find("Font"), std::string::npos) << saved(empty);
}

// Which implementation the font's kind gives.
TEST_F(TextNodeTest, TheFontKindPicksTheImplementation)
{
    // This font and the bitmap one below share the extension .font yet get different
    // implementations, so the extension alone cannot decide the kind.
    Text& truetype = load_text("<Text Font='fonts/sans.font' Text='12'/>");
    EXPECT_NE(dynamic_cast<TrueTypeTextImpl*>(truetype.get_impl()), nullptr);
    Text& bitmap = load_text("<Text Font='fonts/bitmap.font' Text='12'/>");
    EXPECT_NE(dynamic_cast<ProportionalTextImpl*>(bitmap.get_impl()), nullptr);
    Text& atlas = load_text("<Text Font='fonts/score.symdict' Text='12'/>");
    EXPECT_NE(dynamic_cast<SymbolAtlasTextImpl*>(atlas.get_impl()), nullptr);
    Text& none = load_text("<Text Text='12'/>");
    EXPECT_EQ(none.get_impl(), nullptr);
    EXPECT_TRUE(none.get_children().empty());
    EXPECT_EQ(Text::type(), Atom("Text"));
    EXPECT_EQ(node_cast<Text>(&root), nullptr);
}

TEST_F(TextNodeTest, CodeBuildsALabelAsTheGameDoes)
{
    Text* label = new Text(Atom("label"), &root);
    label->set_font("fonts/sans.font");
    label->set_max_width(80);
    label->set_alignment(TextLayoutParams::CENTER);
    label->set_valignment(TextLayoutParams::MIDDLE);
    // Sixteen-pixel or wider limits are not at issue here; the limit of 80 set above makes these
    // words break into lines, which the two measurements below check.
    label->set_text(String("one two three"), false);
    // Broken into lines no wider than the limit (and the two pixels every
    // block adds).
    EXPECT_LE(label->get_text_width(WString()), 80.0f + 2);
    EXPECT_GT(label->get_text_height(), 2 * 24.0f);
    // No transparency was set, so this is the value a new implementation starts with.
    EXPECT_FLOAT_EQ(label->get_impl()->get_transparency(), 0.0001f);
    EXPECT_EQ(render().size(), 1u);
}

// A clone holds a reference of its own, so it outlives its source; and it
// keeps the font name, so its save loads again.
TEST_F(TextNodeTest, ACloneKeepsItsFontWhenTheSourceDies)
{
    for (const char* font : {"fonts/sans.font", "fonts/bitmap.font", "fonts/score.symdict"}) {
        SCOPED_TRACE(font);
        root.delete_children();
        Text& source = load_text("<Text Font='" + std::string(font) + "' Text='12' Alignment='CENTER' "
                                 "Transparency='0.25'/>");
        // An empty string asks for the width of the node's own text. It is taken now because the
        // source is deleted before the comparison.
        const float width = source.get_text_width(WString());
        Text* copy = static_cast<Text*>(source.clone());
        // The copy has no parent yet, so this deletes the source alone. If the copy held no
        // reference, its font would be released here.
        root.delete_children();
        root.add_child(copy, true);
        // Index 6 is the first character after "fonts/". Only "score" has s and c there, which
        // adds 1: the atlas keeps a second representation cached besides its own, so 2 are
        // expected, and 1 for the other fonts.
        EXPECT_EQ(FontRepHandle::cached_count(), 1u + (font[6] == 's' && font[7] == 'c'));
        EXPECT_EQ(narrow(copy->get_font_name()), font);
        EXPECT_EQ(copy->get_text_width(WString()), width);
        EXPECT_FLOAT_EQ(copy->get_impl()->get_transparency(), 0.25f);
        EXPECT_FALSE(render().empty());
        EXPECT_NE(saved(*copy).find("Font=\"" + std::string(font) + "\""), std::string::npos);
    }
    root.delete_children();
    EXPECT_EQ(FontRepHandle::cached_count(), 0u);
}

TEST_F(TextNodeTest, ASecondFontNameSwitchesTheFont)
{
    Text& text = load_text("<Text Font='fonts/bitmap.font' Text='AB' Transparency='0.5'/>");
    EXPECT_NE(dynamic_cast<ProportionalTextImpl*>(text.get_impl()), nullptr);
    // Changing the font replaces the implementation object, so a pointer from get_impl() must be
    // fetched again afterwards, as the next line does.
    ASSERT_TRUE(text.change_attribute(Atom("Font"), wide(u"fonts/sans.font")));
    EXPECT_NE(dynamic_cast<TrueTypeTextImpl*>(text.get_impl()), nullptr);
    EXPECT_EQ(narrow(text.get_font_name()), "fonts/sans.font");
    EXPECT_EQ(narrow(text.get_font_handle().get_name().get_text()), "fonts/sans.font");
    // The old font is released; what animations set stays.
    EXPECT_EQ(FontRepHandle::cached_count(), 1u);
    EXPECT_FLOAT_EQ(text.get_impl()->get_transparency(), 0.5f);
    // The same name in another spelling keeps the font and takes the name.
    text.set_font("FONTS/Sans.font");
    EXPECT_EQ(FontRepHandle::cached_count(), 1u);
    EXPECT_EQ(narrow(text.get_font_name()), "FONTS/Sans.font");
    // A font that fails leaves the one held.
    EXPECT_THROW(text.set_font("fonts/missing.font"), GluckBadResource);
    EXPECT_NE(dynamic_cast<TrueTypeTextImpl*>(text.get_impl()), nullptr);
    EXPECT_EQ(FontRepHandle::cached_count(), 1u);
    EXPECT_EQ(render().size(), 1u);
}

TEST_F(TextNodeTest, AFontThatFailsEndsTheSceneWithItsOwnError)
{
    struct Failure {
        const char* font;
        // Null where the message is not compared; the resource is checked in every case.
        const char* what;
        // The resource that really failed: for noface.font this is the face file it names, not the
        // font file.
        const char* resource;
    };
    const Failure failures[] = {
        {"fonts/missing.font", nullptr, "fonts/missing.font"},
        {"fonts/noface.font", "Failed to load TrueType font face.", "data/fonts/none.ttf"},
        {"fonts/garbage.font", "load() failed", "fonts/garbage.font"},
        {"fonts/truncated.font", "load() failed", "fonts/truncated.font"},
    };
    // missing.font is left out on purpose, so that its load finds no file. The truncated font
    // stops in the middle of an attribute name.
    const testing_support::Files files = {
        {"fonts/noface.font", "<TrueTypeFont Face='data/fonts/none.ttf' Size='24'/>"},
        {"fonts/garbage.font", "\x01\xff<<>>garbage"},
        {"fonts/truncated.font", "<TrueTypeFont Face='data/fonts/dejavusans.ttf' Si"},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.font);
        try {
            // The node before the text loads without trouble, so the check for an empty root below
            // proves that it is taken away again too.
            load("<Node Name='before'/><Text Font='" + std::string(failure.font) + "' Text='Hi'/>", files);
            ADD_FAILURE() << "loaded";
        } catch (const GluckBadResource& error) {
            EXPECT_EQ(narrow(error.get_resource().get_text()), failure.resource);
            if (failure.what != nullptr) {
                EXPECT_EQ(narrow(error.get_what()), failure.what);
            }
            // This is the message a broken scene gives; the scene loader must not put it in place
            // of the font's own error.
            EXPECT_NE(narrow(error.get_what()), "error parsing resource");
        }
        // Nothing of the failed load stays.
        EXPECT_TRUE(root.get_children().empty());
        EXPECT_EQ(FontRepHandle::cached_count(), 0u);
    }
}

// A Text node in a scene included through "Children" fails the same way.
TEST_F(TextNodeTest, AFontFailurePassesIncludedScenes)
{
    expect_bad_resource(
        [&] {
            // The failure has to pass two scene loads, the inner and the outer, and still name the
            // face file rather than either scene.
            load("<Node Children='inner.scene'/>",
                 {{"inner.scene", "<Scene><Text Font='fonts/noface.font'/></Scene>"},
                  {"fonts/noface.font", "<TrueTypeFont Face='data/fonts/none.ttf' Size='24'/>"}});
        },
        "Failed to load TrueType font face.", "data/fonts/none.ttf");
}

// A word that is refused still names the scene.
TEST_F(TextNodeTest, ABrokenSceneStillNamesItself)
{
    expect_bad_resource([&] { load("<Text Font='fonts/sans.font' Alignment='middle'/>"); }, "error parsing resource",
                        "one.scene");
    // Here the XML itself breaks off before the element is closed, whereas above it is well formed
    // and only a word is wrong. Both give the same error.
    expect_bad_resource([&] { load("<Text Font='fonts/sans.font'"); }, "error parsing resource", "one.scene");
}

} // namespace
} // namespace norv::lib3d::node
