// Billboards facing a rolled camera and planes seen from either side, drawn
// on the headless device.

#include <gtest/gtest.h>

#include "flat_stage.h"
#include "norv/lib3d/node/billboard.h"
#include "norv/lib3d/node/plane.h"

namespace norv::lib3d::node {
namespace {

using testing_support::FlatStage;
using testing_support::quadrants;
using testing_support::rgb;
using Matrix = math::Matrix4<float>;

class BillboardTest : public FlatStage {
protected:
    // The camera turned a quarter about the middle of the window.
    void roll_camera()
    {
        // Read from right to left, the product moves the point (32, 24) to the origin, turns there
        // and moves back, so that point stays fixed. In another order the camera would also swing
        // away from the scene.
        Matrix to_middle;
        to_middle(0, 3) = 32;
        to_middle(1, 3) = 24;
        Matrix back;
        back(0, 3) = -32;
        back(1, 3) = -24;
        camera_world = to_middle;
        camera_world *= Matrix::rotation({0, 0, 1.5707963f});
        camera_world *= back;
    }
};

// The billboard's own rotation of 0.7 and scale of 3 must have no effect on its child, and the
// camera's roll must be cancelled, so the quadrants appear upright and at their plain size.
TEST_F(BillboardTest, ItsChildrenFaceARolledCamera)
{
    load("<Billboard Name='b' Rotation='0 0 0.7' Scale='3 3 1'><Sprite Src='pic'/></Billboard>"
         "<Sprite Src='pic' Position='0 0 1'/>",
         {{"pic.bmp", quadrants()}});
    roll_camera();
    // Hide the plain sprite first: the billboard's one is drawn upright.
    root.get_children().front()->get_children().back()->set_visible(false);
    draw();
    EXPECT_EQ(at(-4, -4), rgb(0xff0000));
    EXPECT_EQ(at(4, -4), rgb(0x00ff00));
    EXPECT_EQ(at(-4, 4), rgb(0x0000ff));
    // The picture reaches at least 4 from its middle, so scaled by 3 it would reach at least 12
    // and cover this pixel.
    EXPECT_EQ(at(10, 0), rgb(0));
}

// The counterpart of the test above: without a billboard around it the same picture does not stay
// upright under the rolled camera.
TEST_F(BillboardTest, APlainSpriteTurnsWithTheCamera)
{
    load("<Sprite Src='pic'/>", {{"pic.bmp", quadrants()}});
    roll_camera();
    draw();
    // Turned a quarter the other way: red at the left-top.
    EXPECT_NE(at(-4, -4), rgb(0xff0000));
}

// The parent's quarter turn takes (10, 0) to (0, 10). The red quadrant is then read at (0 - 4, 10
// - 4) and the white one at (0 + 4, 10 + 4), which fits only an unturned picture.
TEST_F(BillboardTest, OnlyItsPositionFollowsARotatedParent)
{
    load("<Node Rotation='0 0 1.5707963'><Billboard Position='10 0 0'><Sprite Src='pic'/></Billboard></Node>",
         {{"pic.bmp", quadrants()}});
    draw();
    // Moved to (0, 10) by the parent, but upright.
    EXPECT_EQ(at(-4, 6), rgb(0xff0000));
    EXPECT_EQ(at(4, 14), rgb(0xffffff));
}

// The flag is read and written as a number, 1 for set and 0 for clear, like the other numeric
// attributes.
TEST_F(BillboardTest, RestrictedIsKeptAndReadBack)
{
    Node* scene = load("<Billboard Name='b' Restricted='1'/>");
    Billboard& b = *node_cast<Billboard>(scene->find_node(Atom("b"), true));
    double value = 0;
    ASSERT_TRUE(b.get_attribute(Atom("Restricted"), value));
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(b.change_attribute(Atom("Restricted"), 0.0));
    ASSERT_TRUE(b.get_attribute(Atom("Restricted"), value));
    EXPECT_EQ(value, 0.0);
    // The copy is not added to any parent, so the test has to own it.
    std::unique_ptr<Node> copy(b.clone());
    EXPECT_NE(node_cast<Billboard>(copy.get()), nullptr);
}

using PlaneTest = FlatStage;

// The plane is a unit square with its corner at the origin, so the scale gives its extent
// directly: 0 to 20 across and 0 to 10 up.
TEST_F(PlaneTest, AScaledSquareUpAndRightOfItsOrigin)
{
    load("<Plane Scale='20 10 1'><Shader><Material Diffuse='0 1 0' Emissive='0 1 0'/></Shader>"
         "<Sprite Src='pic'/></Plane>",
         {{"pic.bmp", quadrants()}});
    draw();
    EXPECT_EQ(at(2, 2), rgb(0x00ff00));
    EXPECT_EQ(at(18, 7), rgb(0x00ff00));
    // This pixel also shows that a plane doesn't draw its children: the sprite is centred on the
    // origin and would cover it.
    EXPECT_EQ(at(-3, 2), rgb(0));
    EXPECT_EQ(at(22, 2), rgb(0));
    EXPECT_EQ(at(2, 12), rgb(0));
}

// Half a turn about the vertical axis moves the square from 0..20 to -20..0 and shows its back,
// which must be drawn as well.
TEST_F(PlaneTest, SeenFromBehind)
{
    load("<Plane Scale='20 10 1' Rotation='0 3.14159265 0'><Shader><Material Diffuse='1 0 0' Emissive='1 0 0'/>"
         "</Shader></Plane>");
    draw();
    EXPECT_EQ(at(-18, 5), rgb(0xff0000));
    EXPECT_EQ(at(2, 5), rgb(0));
}

TEST_F(PlaneTest, AClonedPlaneDrawsWithTheSameMaterial)
{
    Node* scene = load("<Plane Name='p' Scale='10 10 1'><Shader><Material Diffuse='0 0 1' Emissive='0 0 1'/>"
                       "</Shader></Plane>");
    // The copy is taken before the first draw, so it can't depend on anything that drawing sets up
    // in the original.
    Node* copy = scene->find_node(Atom("p"), true)->clone();
    scene->add_child(copy, true);
    copy->set_position({-20, -20, 0});
    draw();
    // Moved to (-20, -20), the copy covers -20 to -10 and the original 0 to 10, so the two pixels
    // test one plane each.
    EXPECT_EQ(at(-15, -15), rgb(0x0000ff));
    EXPECT_EQ(at(5, 5), rgb(0x0000ff));
}

TEST_F(PlaneTest, NotDrawnWhileItsPictureIsNotOnTheDevice)
{
    load("<Plane Scale='10 10 1'><Shader><Diffuse Image='pic'/></Shader></Plane>", {{"pic.bmp", quadrants()}});
    // Collects the items before the picture has reached the device. The plane must be left out
    // then, and the later draw must pick it up without any change to the scene.
    fill();
    EXPECT_TRUE(context->get_items().empty());
    draw();
    EXPECT_EQ(context->get_items().size(), 1u);
}

} // namespace
} // namespace norv::lib3d::node
