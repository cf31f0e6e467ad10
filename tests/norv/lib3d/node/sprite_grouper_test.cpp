// Sprite groupers drawn on the headless device: their sprites in one item,
// placed by their own transforms.

#include "norv/lib3d/node/sprite_grouper.h"

#include <gtest/gtest.h>

#include "flat_stage.h"
#include "norv/lib3d/render_sprite_batch.h"

namespace norv::lib3d::node {
namespace {

using testing_support::FlatStage;
using testing_support::quadrants;
using testing_support::rgb;

// Checks that a grouper turns its sprite children into a single render item, with the quads placed
// by the sprites' own positions. The fixture's group() loads a scene with two pictures and an
// atlas, draw() or fill() then fills the context, and the tests read its items and the pixels.
// Pixel coordinates count from the middle of the window, world (32, 24), so a sprite at x 20 with
// an 8 wide frame covers -16 to -9.
const char* const grouped_sheet_atlas = "<Atlas TextureSrc='sheet'>"
                                "<Frame Name='left' Rect='0 0 8 16'/>"
                                "<Frame Name='right' Rect='8 0 8 16'/>"
                                "</Atlas>";

class SpriteGrouperTest : public FlatStage {
protected:
    // Sprites at world (32 + x, 24 + y): the middle of the window.
    Node& group(const std::string& children, const std::string& attributes = "")
    {
        Node* scene = load("<SpriteGrouper Name='g' " + attributes + ">" + children + "</SpriteGrouper>",
                           {{"sheet.bmp", quadrants()}, {"a.atlas", grouped_sheet_atlas}, {"pic.bmp", quadrants()}});
        return *scene->find_node(Atom("g"), true);
    }
};

TEST_F(SpriteGrouperTest, ThreeSpritesOfOneAtlasAreOneItem)
{
    group("<Sprite Atlas='a.atlas' Frame='left' Position='20 24 0'/>"
          "<Sprite Atlas='a.atlas' Frame='right' Position='32 24 0' Visibility='0'/>"
          "<Sprite Atlas='a.atlas' Frame='left' Position='44 24 0'/>"
          "<Image Src='pic' Position='0 0 0'/>",
          "Position='10 10 0'");
    draw();
    ASSERT_EQ(context->get_items().size(), 1u);
    // Three sprites at 2 triangles and 6 vertices apiece; the Image child adds nothing to the 6
    // and 18.
    EXPECT_EQ(context->get_items()[0].primitive_count, 6);
    EXPECT_EQ(context->get_items()[0].vertex_count, 18);
    EXPECT_TRUE(context->get_sprite_batches().empty() || context->get_sprite_batches().begin()->second->get_sprite_count() == 0);
    // Placed by their own positions; the hidden one is drawn too.
    EXPECT_EQ(at(-14, -4), rgb(0xff0000));
    EXPECT_EQ(at(-2, -4), rgb(0x00ff00));
    EXPECT_EQ(at(10, 4), rgb(0x0000ff));
    // Neither the grouper's place nor its image child.
    EXPECT_EQ(at(-30, -20), rgb(0));
}

TEST_F(SpriteGrouperTest, MovingASpriteMovesItsQuad)
{
    Node& g = group("<Sprite Atlas='a.atlas' Frame='left' Position='32 24 0'/>");
    draw();
    EXPECT_EQ(at(-2, -4), rgb(0xff0000));
    // The frame covered -4 to 3 across. At x 22 it covers -14 to -7, so its old place must turn
    // black.
    g.get_children().front()->set_position({22, 24, 0});
    draw();
    EXPECT_EQ(at(-2, -4), rgb(0));
    EXPECT_EQ(at(-12, -4), rgb(0xff0000));
}

TEST_F(SpriteGrouperTest, WithoutAReadyLeadNothingIsDrawn)
{
    // The first sprite leads, and its picture is not among the files, so the second is held back
    // too.
    group("<Sprite Src='missing'/><Sprite Src='pic'/>");
    fill();
    EXPECT_TRUE(context->get_items().empty());
    group("<Node/>");
    fill();
    EXPECT_TRUE(context->get_items().empty());
}

TEST_F(SpriteGrouperTest, AClonedGrouperStillGroups)
{
    Node& g = group("<Sprite Src='pic' Position='32 24 0'/><Sprite Src='pic' Position='12 24 0'/>");
    Node* copy = g.clone();
    ASSERT_NE(node_cast<SpriteGrouper>(copy), nullptr);
    g.get_parent()->add_child(copy, true);
    // With the original hidden, the one item counted below is the clone's.
    g.set_visible(false);
    draw();
    ASSERT_EQ(context->get_items().size(), 1u);
    EXPECT_EQ(context->get_items()[0].primitive_count, 4);
    // The second sprite, at x 12, covers -28 to -13, and its lower left quarter is red.
    EXPECT_EQ(at(-24, -4), rgb(0xff0000));
}

} // namespace
} // namespace norv::lib3d::node
