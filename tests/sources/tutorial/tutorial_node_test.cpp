// The hint scenes' node types loaded from scene files in the tutorial
// fixture's program folder, whose frame corners are 20 x 12 (cw 20, ch 12)
// and whose "arrow" is 30 x 40: the box sized to its text and framed, its
// alignment, padding, minimum size, arrow and content; the spotlight; clones,
// saving, and what a malformed node or frame atlas gives.

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_files.h"
#include "norv/animate/soul.h"
#include "norv/core/code_page.h"
#include "norv/core/string_table.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/flat_node_types.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "norv/xml/stream_writer.h"
#include "norv/xml/xml_test_support.h"
#include "quobble/tutorial/tutorial_circle.h"
#include "quobble/tutorial/tutorial_frame_atlas.h"
#include "quobble/tutorial/tutorial_node.h"
#include "quobble/tutorial/tutorial_node_types.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;
using norv::lib3d::node::Text;
using norv::lib3d::node::node_cast;

constexpr const char* scene_file = "data/tutorials/test.scene";
constexpr const char* atlas_file = "data/tutorials/frame.atlas";
const char* const hint_text = "Tap a group of three or more monsters of one colour to collect them.";

// "%g" drops trailing zeros, so 30.0f is written "30" and positions compare as short texts. It
// keeps six significant digits, and two such numbers with a space fit the buffer easily.
std::string Format(float x, float y)
{
    char text[64];
    // Adding 0 turns -0 into 0.
    std::snprintf(text, sizeof text, "%g %g", x + 0.0f, y + 0.0f);
    return text;
}

std::string At(const Node& node)
{
    return Format(node.get_position().x, node.get_position().y);
}

std::string SizeOf(const Sprite& sprite)
{
    return std::to_string(sprite.get_width()) + "x" + std::to_string(sprite.get_height());
}

// "hint_text" answers the hint's text; every other key its own name.
class Phrases : public norv::strings::Provider {
public:
    // The answer is a reference to one buffer that the next call overwrites, so it has to be used
    // or copied before another text is asked for. The buffer is mutable because the interface
    // makes this method const.
    const norv::WString& text(const norv::Atom&, const norv::Atom&, const norv::Atom& key) const override
    {
        const norv::String& name = key.get_name();
        norv::convert::to_wide(name == "hint_text" ? norv::String(hint_text) : name, answer_);
        return answer_;
    }

private:
    mutable norv::WString answer_;
};

class TutorialNodeTest : public GameFiles {
protected:
    TutorialNodeTest()
    {
        // Brings in the hint font and the frame atlas that the tests rely on. It works on a copy,
        // so the tests may overwrite or remove the atlas; the reset then drops one that an earlier
        // test had read.
        std::filesystem::copy(QUOBBLE_TUTORIAL_TREE, app_.path(), std::filesystem::copy_options::recursive);
        TutorialFrameAtlas::Reset();
        // Only the address is handed over. The phrases are declared before the string table, so
        // they are destroyed after it.
        norv::strings::set_provider(&phrases_);
    }
    ~TutorialNodeTest() override
    {
        // Runs before the members go, so the nodes are deleted while the types, the text library
        // and the device manager they were made with still exist.
        root_.delete_children();
        TutorialFrameAtlas::Reset();
    }

    // The scene's text, written and loaded under the root.
    Node& Load(const std::string& body)
    {
        // Every call writes over the same file and adds another scene below the root. A test that
        // loads several times deletes the root's children in between, after which references from
        // the earlier load are no longer valid.
        Write(scene_file, "<Scene>" + body + "</Scene>");
        return *norv::lib3d::node::create_from_resource(norv::Atom("scene"), &root_,
                                                       norv::FilesystemString(scene_file, true));
    }
    TutorialNode& LoadBox(const std::string& inside = "", const std::string& attributes = "")
    {
        Node& scene = Load("<TutorialNode Name=\"Frame\" " + attributes + ">" + inside + "</TutorialNode>");
        return *node_cast<TutorialNode>(scene.find_node(norv::Atom("Frame"), false));
    }

    static Node& Part(Node& node, const char* name)
    {
        // A missing part becomes an exception with its name, so the tests can use the reference
        // without a check.
        Node* part = node.find_node(norv::Atom(name), false);
        if (part == nullptr)
            throw std::runtime_error(std::string("no part ") + name);
        return *part;
    }
    static Sprite& SpritePart(Node& node, const char* name) { return *node_cast<Sprite>(&Part(node, name)); }

    Phrases phrases_;
    norv::strings::Creator strings_;
    norv::animate::Soul::Creator souls_;
    // Texts keep their drawing per device.
    norv::lib3d::hard::Manager::Creator devices_;
    norv::lib3d::node::EngineNodeTypes types_;
    norv::lib3d::node::FlatNodeTypes flat_types_;
    norv::lib3d::node::TextLibrary text_library_;
    norv::lib3d::node::TextNodeTypes text_types_;
    TutorialNodeTypes tutorial_types_;
    // Declared last and so destroyed first, before the types and libraries its nodes need.
    norv::lib3d::node::RootNode root_{"root"};
};

TEST_F(TutorialNodeTest, ABareBoxFramesAnEmptyTextWithTenPixelsAroundIt)
{
    TutorialNode& box = LoadBox();
    const Text& text = *node_cast<Text>(&Part(box, "Text"));
    // 400 - 10 - 10 - 2 x 20.
    EXPECT_EQ(text.get_layout_params().max_width, 340);
    EXPECT_EQ(text.get_layout_params().alignment, norv::lib3d::node::TextLayoutParams::LEFT);
    EXPECT_EQ(text.get_layout_params().vertical_alignment, norv::lib3d::node::TextLayoutParams::BOTTOM_BLOCK);
    EXPECT_EQ(text.get_impl(), nullptr) << "an empty font leaves the text without one";
    // Two corners and the padding around an empty text: 20 + 10 + 0 + 10 + 20 = 60 wide and 12 +
    // 10 + 0 + 10 + 12 = 44 high.
    EXPECT_FLOAT_EQ(box.GetWidth(), 60);
    EXPECT_FLOAT_EQ(box.GetHeight(), 44);
    EXPECT_EQ(box.GetBoxOrigin(), &Part(box, "CornerLB"));

    struct Expected {
        const char* part;
        const char* at;
        const char* frame_size;
    };
    // Unset sizes answer 0 until the picture is realised.
    const Expected parts[] = {
        {"CornerLB", "0 0", "0x0"},    {"CornerLT", "0 32", "0x0"},   {"CornerRB", "40 0", "0x0"},
        {"CornerRT", "40 32", "0x0"},  {"Fill", "20 12", "20x20"},    {"SideB", "20 0", "20x0"},
        {"SideT", "20 32", "20x0"},    {"SideR", "40 12", "0x20"},    {"SideL", "0 12", "0x20"},
    };
    for (const Expected& expected : parts) {
        const Sprite& part = SpritePart(box, expected.part);
        EXPECT_EQ(At(part), expected.at) << expected.part;
        EXPECT_EQ(SizeOf(part), expected.frame_size) << expected.part;
        EXPECT_EQ(part.get_anchor_offset().x, 0) << expected.part;
    }
    // The text starts past the corner and the padding: 20 + 10 and 12 + 10.
    EXPECT_EQ(At(text), "30 22");
    EXPECT_FLOAT_EQ(text.get_position().z, -0.1f);
    EXPECT_EQ(box.find_node(norv::Atom("Arrow"), false), nullptr);

    // A width beyond int wraps nowhere rather than overflowing.
    root_.delete_children();
    TutorialNode& wide = LoadBox("", "Width=\"1e20\"");
    // 1e20 fits a float but not an int, so the wrapping width is held at the largest int instead
    // of being converted.
    EXPECT_EQ(node_cast<Text>(&Part(wide, "Text"))->get_layout_params().max_width, std::numeric_limits<int>::max());
}

TEST_F(TutorialNodeTest, TheBoxWrapsItsTextAtItsWidthAndGrowsToIt)
{
    TutorialNode& box = LoadBox("", "TextId=\"hint_text\" Font=\"data/fonts/hint.font\" Width=\"200\"");
    const Text& text = *node_cast<Text>(&Part(box, "Text"));
    ASSERT_NE(text.get_impl(), nullptr);
    // The wanted width includes the frame: 200 - 10 - 10 - 2 x 20 leaves 140 for the text.
    EXPECT_EQ(text.get_layout_params().max_width, 140);

    // The same text in one line, measured by a node of its own.
    Text line(norv::Atom("Line"), nullptr);
    line.set_font("data/fonts/hint.font");
    line.set_text(text.get_text(), false);
    const float wrapped_width = text.get_text_width(text.get_text());
    const float wrapped_height = text.get_text_height();
    EXPECT_GT(wrapped_width, 0);
    EXPECT_LE(wrapped_width, 140);
    // More than twice the height of one line, so the text has to break at least twice.
    EXPECT_GT(wrapped_height, 2 * line.get_text_height()) << "the text was not wrapped";

    // The box follows the text's measured width and not the 200 asked for: the attribute only sets
    // where lines break. The 60 and 44 are the frame and padding of the bare box.
    EXPECT_FLOAT_EQ(box.GetWidth(), wrapped_width + 60);
    EXPECT_FLOAT_EQ(box.GetHeight(), wrapped_height + 44);
    EXPECT_EQ(At(Part(box, "CornerRT")), Format(box.GetWidth() - 20, box.GetHeight() - 12));
    // The box measures in floats but a sprite's size is whole, so any fraction is cut off here.
    EXPECT_EQ(SizeOf(SpritePart(box, "Fill")),
              std::to_string(static_cast<int>(box.GetWidth() - 40)) + "x" +
                  std::to_string(static_cast<int>(box.GetHeight() - 24)));
}

TEST_F(TutorialNodeTest, PaddingIsReadLeftBottomRightTop)
{
    struct Case {
        const char* value;
        const char* text_at;
        float width;
        float height;
    };
    // The text stands at 20 + left and 12 + bottom; the box is 40 + left + right wide and 24 +
    // bottom + top high. "1 2 3 4" gives 21 and 14, then 44 and 30. "1 2" keeps 10 for right and
    // top, so 40 + 1 + 10 = 51 and 24 + 2 + 10 = 36. The last case shows that signs, tabs and runs
    // of spaces are read: bottom -2 puts the text at 10 and makes the height 24 - 2 + 7 = 29.
    const Case cases[] = {
        {"1 2 3 4", "21 14", 44, 30},
        // Missing ones keep 10.
        {"1 2", "21 14", 51, 36},
        {"", "30 22", 60, 44},
        // Words after the fourth are not read.
        {"1 2 3 4 x 5.5", "21 14", 44, 30},
        {" +5\t-2  0 7 ", "25 10", 45, 29},
    };
    for (const Case& c : cases) {
        TutorialNode& box = LoadBox("<Padding Value=\"" + std::string(c.value) + "\"/>");
        EXPECT_EQ(At(Part(box, "Text")), c.text_at) << c.value;
        EXPECT_FLOAT_EQ(box.GetWidth(), c.width) << c.value;
        EXPECT_FLOAT_EQ(box.GetHeight(), c.height) << c.value;
        root_.delete_children();
    }
}

TEST_F(TutorialNodeTest, TheAlignmentPlacesTheBoxAroundTheOrigin)
{
    struct Case {
        const char* alignment;
        const char* corner_lb;
        const char* text;
    };
    // The box moves back by the alignment times its size. For 1 1 that is -60 and -44, and the
    // text keeps its 30 and 22 from the corner, ending at -30 and -22. For 0.5 0.5 the empty text
    // falls exactly on the origin.
    const Case cases[] = {
        {"0 0", "0 0", "30 22"},
        // The upper-right corner on the origin.
        {"1 1", "-60 -44", "-30 -22"},
        {"0.5 0.5", "-30 -22", "0 0"},
    };
    for (const Case& c : cases) {
        TutorialNode& box = LoadBox("<Alignment Value=\"" + std::string(c.alignment) + "\"/>");
        EXPECT_EQ(At(Part(box, "CornerLB")), c.corner_lb) << c.alignment;
        EXPECT_EQ(At(Part(box, "Text")), c.text) << c.alignment;
        root_.delete_children();
    }
}

TEST_F(TutorialNodeTest, AMinimumSizeEnlargesTheFrameAndTheTextStaysLowerLeft)
{
    TutorialNode& box = LoadBox("<MinimumSize Value=\"200 100\"/>");
    EXPECT_FLOAT_EQ(box.GetWidth(), 200);
    EXPECT_FLOAT_EQ(box.GetHeight(), 100);
    // The corner stands at 200 - 20 and 100 - 12, and the fill is what the corners leave, 160 x
    // 76.
    EXPECT_EQ(At(Part(box, "CornerRT")), "180 88");
    EXPECT_EQ(SizeOf(SpritePart(box, "Fill")), "160x76");
    EXPECT_EQ(SizeOf(SpritePart(box, "SideR")), "0x76");
    // The same place as in the bare box: the extra 140 x 56 is added to the right of the text and
    // above it.
    EXPECT_EQ(At(Part(box, "Text")), "30 22");
}

TEST_F(TutorialNodeTest, AnArrowPointsAtTheOriginMirroredTowardTheBox)
{
    // The bare box: W 60, inner 20; the arrow 30 x 40, so ah - ch is 28.
    struct Case {
        const char* inside;
        const char* corner_lb;
        const char* scale;
    };
    // The box makes room for the arrow: 40 - 12 = 28 up when it lies above the origin, or down to
    // -44 - 28 = -72 when it lies below. In the third case the shift of -6 moves the box 6 to the
    // right. In the last one the height comes from -0.25 x 44 + 28 = 17.
    const Case cases[] = {
        // Mirrored horizontally, the box moved up.
        {"<Alignment Value=\"0 0\"/><Arrow Type=\"arrow\"/>", "0 28", "-1 1"},
        // Mirrored vertically, the box moved down.
        {"<Alignment Value=\"1 1\"/><Arrow Type=\"arrow\"/>", "-60 -72", "1 -1"},
        // along 0, shift 4 - 30 + 20.
        {"<Alignment Value=\"0 0\"/><Arrow Type=\"arrow\" X=\"0\" SideWidth=\"4\"/>", "6 28", "-1 1"},
        // along (20 - 4) x 0.25, shift 0.5 x 30 - 20, over alignment -0.75 W.
        {"<Alignment Value=\"0.75 0.25\"/><Arrow Type=\"arrow\" X=\"0.25\" SideWidth=\"4\" Anchor=\"0.5 1\"/>",
         "-29 17", "1 1"},
    };
    for (const Case& c : cases) {
        TutorialNode& box = LoadBox(c.inside);
        EXPECT_EQ(At(Part(box, "CornerLB")), c.corner_lb) << c.inside;
        const Sprite& arrow = SpritePart(box, "Arrow");
        // The arrow's tip stays on the origin in every case; the settings move the box around it
        // and not the arrow.
        EXPECT_EQ(At(arrow), "0 0") << c.inside;
        EXPECT_FLOAT_EQ(arrow.get_position().z, -0.1f);
        EXPECT_EQ(Format(arrow.get_scale().x, arrow.get_scale().y), c.scale) << c.inside;
        EXPECT_FALSE(arrow.get_filter_texture());
        root_.delete_children();
    }
}

TEST_F(TutorialNodeTest, TheContentIsAPlainNodeAnchoredOnTheBox)
{
    TutorialNode& box = LoadBox("<Alignment Value=\"0.5 0\"/>"
                                "<Content Anchor=\"1 0.5\" Position=\"5 0 0\"><Node Name=\"Icon\"/></Content>");
    Node& content = Part(box, "Content");
    // The exact type is compared, so a derived node type would fail.
    EXPECT_EQ(content.get_type(), Node::type());
    // 5 - 0.5 x 60 + 1 x 60, 0 + 0.5 x 44.
    EXPECT_EQ(At(content), "35 22");
    EXPECT_NE(content.find_node(norv::Atom("Icon"), false), nullptr);
}

TEST_F(TutorialNodeTest, TheSpotlightSurroundsItsCircleWithFades)
{
    struct Expected {
        const char* at;
        const char* size;
        const char* anchor_offset;
    };
    // Circle, Left, Right, top, bottom, in the order they are made.
    struct Case {
        const char* attributes;
        Expected parts[5];
    };
    // Without a size the pictures keep their own: a size not set answers 0
    // while the picture is not read.
    const Case cases[] = {
        {"Width=\"200\" Height=\"100\"",
         {{"0 0", "200x100", "-100 -50"},
          {"-100 0", "2000x100", "-2000 -50"},
          {"100 0", "2000x100", "0 -50"},
          {"0 50", "4000x2000", "-2000 0"},
          {"0 -50", "4000x2000", "-2000 -2000"}}},
        {"",
         {{"0 0", "0x0", "0 0"},
          {"0 0", "2000x0", "-2000 0"},
          {"0 0", "2000x0", "0 0"},
          {"0 0", "4000x2000", "-2000 0"},
          {"0 0", "4000x2000", "-2000 -2000"}}},
    };
    for (const Case& c : cases) {
        Node& scene = Load("<TutorialCircle Name=\"Spot\" " + std::string(c.attributes) + "/>");
        Node& spot = Part(scene, "Spot");
        // Checked first because the loop below indexes a table of five.
        ASSERT_EQ(spot.get_children().size(), 5u);
        int i = 0;
        for (Node* child : spot.get_children()) {
            const Sprite& sprite = *node_cast<Sprite>(child);
            // The index moves on here, so the failure texts below number the parts from 1.
            const Expected& expected = c.parts[i++];
            EXPECT_EQ(At(sprite), expected.at) << c.attributes << " " << i;
            EXPECT_EQ(SizeOf(sprite), expected.size) << c.attributes << " " << i;
            const auto offset = sprite.get_anchor_offset();
            EXPECT_EQ(Format(offset.x, offset.y), expected.anchor_offset) << c.attributes << " " << i;
        }
        EXPECT_EQ(At(Part(spot, "Left")), c.parts[1].at);
        EXPECT_TRUE(SpritePart(spot, "Circle").get_filter_texture());
        root_.delete_children();
    }
}

TEST_F(TutorialNodeTest, ClonesDoNotBuildAgainAndSavingWritesOnlyTheBaseNode)
{
    Node& scene = Load("<TutorialNode Name=\"Frame\" TextId=\"hint_text\" Width=\"300\" Position=\"1 2 0\">"
                       "<Arrow Type=\"arrow\"/><Padding Value=\"1 2 3 4\"/></TutorialNode>"
                       "<TutorialCircle Name=\"Spot\" Width=\"50\" Height=\"60\"/>");
    TutorialNode& box = *node_cast<TutorialNode>(&Part(scene, "Frame"));
    Node& spot = Part(scene, "Spot");
    // Nine frame parts, the text and the arrow; five pictures.
    ASSERT_EQ(box.get_children().size(), 11u);
    ASSERT_EQ(spot.get_children().size(), 5u);

    // The copies belong to the test and not to the root, so they outlive the scene deleted further
    // down.
    std::unique_ptr<Node> box_copy(box.clone());
    std::unique_ptr<Node> spot_copy(spot.clone());
    ASSERT_NE(node_cast<TutorialNode>(box_copy.get()), nullptr);
    ASSERT_NE(node_cast<TutorialCircle>(spot_copy.get()), nullptr);
    // Eleven and not twenty-two: the copy takes over the children and must not build a second set
    // beside them.
    EXPECT_EQ(box_copy->get_children().size(), 11u);
    EXPECT_EQ(spot_copy->get_children().size(), 5u);
    // The copy has the corner as a child, but the pointer to the box's origin is not carried over,
    // so code that needs the origin has to ask the loaded node and not a clone.
    EXPECT_EQ(node_cast<TutorialNode>(box_copy.get())->GetBoxOrigin(), nullptr);
    EXPECT_EQ(At(Part(*box_copy, "CornerRT")), At(Part(box, "CornerRT")));
    // Half the width of 50 to the left of the centre, the same place as in the node it was copied
    // from.
    EXPECT_EQ(At(Part(*spot_copy, "Left")), "-25 0");

    norv::xml::testing_support::MemoryOutputStream out;
    norv::xml::StreamWriter writer(out);
    writer.write_element("Scene", scene);
    // The closing bracket right after the position shows that neither the width nor the text's key
    // was written; the spotlight's tag below likewise ends after its name.
    EXPECT_NE(out.bytes.find("<TutorialNode Name=\"Frame\" Position=\"1 2 0\">"), std::string::npos) << out.bytes;
    EXPECT_NE(out.bytes.find("<TutorialCircle Name=\"Spot\">"), std::string::npos) << out.bytes;
    // The space after Arrow matters: the saved children include a node named Arrow, where a quote
    // follows the word, and only the description element would have a space there.
    for (const char* attribute : {"TextId", "Padding", "Arrow ", "Alignment"})
        EXPECT_EQ(out.bytes.find(attribute), std::string::npos) << attribute;

    // Loaded again, the saved parts are kept as they are.
    root_.delete_children();
    Write(scene_file, out.bytes);
    Node& again = *norv::lib3d::node::create_from_resource(norv::Atom("scene"), &root_,
                                                          norv::FilesystemString(scene_file, true));
    Node& saved_box = Part(again, "Frame");
    EXPECT_EQ(saved_box.get_children().size(), 11u);
    EXPECT_EQ(Part(again, "Spot").get_children().size(), 5u);
    // The originals were deleted with the root's children, so the clone is what the loaded box can
    // still be compared with.
    EXPECT_EQ(At(Part(saved_box, "CornerRT")), At(Part(*box_copy, "CornerRT")));

    // Only a child of that name is a saved part, not the node's own name.
    root_.delete_children();
    Node& named = Load("<TutorialNode Name=\"Fill\"/><TutorialCircle Name=\"Circle\"/>");
    // Nine frame parts and the text, without an arrow. A node that took its own name for a saved
    // part would have built nothing.
    EXPECT_EQ(Part(named, "Fill").get_children().size(), 10u);
    EXPECT_EQ(Part(named, "Circle").get_children().size(), 5u);
}

TEST_F(TutorialNodeTest, AMalformedNodeFailsTheSceneWithTheEnginesError)
{
    // 1e39 is beyond the range of a float and 99999999999 beyond a 32-bit int; "nan" and "inf" are
    // refused although they can be parsed as numbers. Padding wants whole numbers, and a bad word
    // among the first four fails, unlike one after them. An unknown attribute such as Kind or an
    // unknown element such as Shadow is an error too and is not skipped.
    const char* const cases[] = {
        "<TutorialNode Width=\"wide\"/>",
        "<TutorialNode Width=\"1e39\"/>",
        "<TutorialNode><Padding Value=\"1 x\"/></TutorialNode>",
        "<TutorialNode><Padding Value=\"1.5\"/></TutorialNode>",
        "<TutorialNode><Padding Value=\"99999999999\"/></TutorialNode>",
        "<TutorialNode><Alignment Value=\"left\"/></TutorialNode>",
        "<TutorialNode><MinimumSize Value=\"1e39 0\"/></TutorialNode>",
        "<TutorialNode><Arrow X=\"nan\"/></TutorialNode>",
        "<TutorialNode><Arrow Kind=\"big\"/></TutorialNode>",
        "<TutorialNode><Content Anchor=\"inf 0\"/></TutorialNode>",
        "<TutorialNode><Shadow/></TutorialNode>",
        "<TutorialCircle Height=\"tall\"/>",
    };
    for (const char* body : cases) {
        ExpectBadResource([&] { Load(body); }, "norv::lib3d::node::create_from_resource", "error parsing resource",
                          scene_file);
        // A scene that fails halfway leaves nothing below the root.
        EXPECT_TRUE(root_.get_children().empty()) << body;
    }
}

TEST_F(TutorialNodeTest, AFaultyFrameAtlasStopsTheSceneNamingTheAtlas)
{
    // Kept so that the copied atlas can be put back after the broken ones.
    const std::string good = app_.read(atlas_file);
    struct Case {
        const char* atlas;
        const char* what;
    };
    // A frame's size has to be a finite number that is not negative, and both must be given: a
    // missing Height is an error and does not count as 0.
    const Case cases[] = {
        {"<Atlas><Frame", "error parsing resource"},
        {"<Atlas><Frame Name=\"cornerLB\" Width=\"wide\" Height=\"12\"/></Atlas>",
         "Frame \"cornerLB\" has an invalid Width"},
        {"<Atlas><Frame Name=\"cornerLB\" Width=\"20\" Height=\"-1\"/></Atlas>",
         "Frame \"cornerLB\" has an invalid Height"},
        {"<Atlas><Frame Name=\"fill\" Width=\"1e39\" Height=\"1\"/></Atlas>", "Frame \"fill\" has an invalid Width"},
        {"<Atlas><Frame Name=\"fill\" Width=\"8\"/></Atlas>", "Frame \"fill\" has an invalid Height"},
    };
    for (const Case& c : cases) {
        Write(atlas_file, c.atlas);
        // The atlas is named although a scene was being loaded. There is no reset between the
        // cases, so each expected text also shows that the file was read again after the failure
        // before it.
        ExpectBadResource([&] { Load("<TutorialNode/>"); }, "TutorialFrameAtlas", c.what, atlas_file);
        EXPECT_TRUE(root_.get_children().empty()) << c.atlas;
    }
    Remove(atlas_file);
    // A missing file is reported the same way, with the atlas as the resource.
    ExpectBadResource([&] { Load("<TutorialNode/>"); }, "TutorialFrameAtlas", "Resource not found", atlas_file);

    // A failed read is tried again; a spotlight needs no atlas.
    Load("<TutorialCircle/>");
    Write(atlas_file, good);
    // The width of 60 needs the corners' 20 from the restored atlas, so it was read again without
    // a reset.
    EXPECT_FLOAT_EQ(LoadBox().GetWidth(), 60);
    const auto arrow = TutorialFrameAtlas::Get().GetSize("arrow");
    // Asking for a frame the atlas does not have gives 0 by 0 and no error, unlike a frame listed
    // with a bad size.
    const auto nothing = TutorialFrameAtlas::Get().GetSize("nothing");
    EXPECT_EQ(Format(arrow.x, arrow.y), "30 40");
    EXPECT_EQ(Format(nothing.x, nothing.y), "0 0");
}

} // namespace
