// Images loaded from scene files and drawn on the headless device: their
// alignment words, both sides, transparency, and what they save.

#include "norv/lib3d/node/image.h"

#include <cmath>

#include <gtest/gtest.h>

#include "flat_stage.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/bounds_query.h"
#include "norv/lib3d/node/image_impl.h"
#include "norv/xml/stream_writer.h"
#include "norv/xml/xml_test_support.h"

namespace norv::lib3d::node {
namespace {

using testing_support::Files;
using testing_support::FlatStage;
using testing_support::quadrants;
using testing_support::rgb;

class ImageTest : public FlatStage {
protected:
    // Loads one image showing the quadrants and returns it by reference. The node belongs to the
    // tree, so the reference dies with root.delete_children(). An earlier scene is not removed: a
    // test that loads twice clears the root itself.
    Image& image(const std::string& attributes)
    {
        Node* scene = load("<Image Name='i' Src='pic' " + attributes + "/>", {{"pic.bmp", quadrants()}});
        Image* found = node_cast<Image>(scene->find_node(Atom("i"), true));
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

struct Placement {
    const char* attributes;
    // The centre of the red (left-bottom) quadrant.
    int red_x, red_y;
};

TEST_F(ImageTest, AlignWordsPlaceThePicture)
{
    // Each quadrant is 8 wide, so its centre is 4 from the picture's edges. Without align words
    // the left-top corner is on the origin and the picture covers x 0 to 16 and y -16 to 0, which
    // puts the red centre at (4, -12).
    const Placement cases[] = {{"", 4, -12},
                               {"AlignX='CENTER' AlignY='CENTER'", -4, -4},
                               {"AlignX='RIGHT' AlignY='BOTTOM'", -12, 4},
                               {"AlignX='LEFT' AlignY='BOTTOM'", 4, 4}};
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.attributes);
        root.delete_children();
        image(c.attributes);
        draw();
        EXPECT_EQ(at(c.red_x, c.red_y), rgb(0xff0000));
        EXPECT_EQ(at(c.red_x + 8, c.red_y), rgb(0x00ff00));
        EXPECT_EQ(at(c.red_x, c.red_y + 8), rgb(0x0000ff));
        EXPECT_EQ(at(c.red_x + 8, c.red_y + 8), rgb(0xffffff));
        // Eight to the left of the red centre is 4 outside the picture, so a picture placed too
        // far left shows up here.
        EXPECT_EQ(at(c.red_x - 8, c.red_y), rgb(0));
    }
}

TEST_F(ImageTest, SeenFromBehindItIsMirrored)
{
    // Half a turn about y swings the picture round its left edge, to x -16 to 0. Red, which was
    // next to that edge, stays next to it at -4, and green lands at -12.
    image("Rotation='0 3.14159265 0'");
    draw();
    EXPECT_EQ(at(-4, -12), rgb(0xff0000));
    EXPECT_EQ(at(-12, -12), rgb(0x00ff00));
}

TEST_F(ImageTest, SizeAndColourFromTheFile)
{
    image("Width='32' Height='8' Color='0 1 1'");
    draw();
    // Stretched to 32 x 8 below the origin; red times cyan is black.
    EXPECT_EQ(at(4, -6), rgb(0));
    EXPECT_EQ(at(24, -6), rgb(0x00ff00));
    EXPECT_EQ(at(24, -2), rgb(0x00ffff));
    EXPECT_EQ(at(33, -4), rgb(0));
}

TEST_F(ImageTest, TransparencyIsClampedAndReadBack)
{
    Image& i = image("Transparency='-1'");
    draw();
    double value = 0;
    ASSERT_TRUE(i.get_attribute(Atom("Transparency"), value));
    // The lower limit is 0.0001 rather than 0, and reading back gives the clamped value, not the
    // -1 from the file.
    EXPECT_DOUBLE_EQ(value, 0.0001);
    ASSERT_TRUE(i.change_attribute(Atom("Transparency"), 0.999));
    draw();
    // At 0.999 a thousandth of the colour is left, 255 * 0.001, which is below one step of a
    // channel.
    EXPECT_EQ(at(4, -12), rgb(0));
    ASSERT_TRUE(i.change_attribute(Atom("Color"), math::Vector3<float>{0, 0, 1}));
    math::Vector3<float> colour;
    ASSERT_TRUE(i.get_attribute(Atom("Color"), colour));
    EXPECT_EQ(colour.z, 1);
}

TEST_F(ImageTest, AnAnimatedSrcKeepsTheOldPictureUntilTheNewOneIsReady)
{
    const std::string yellow = norv::testing_support::bmp_picture(4, 4, [](int, int) { return 0xffffff00u; });
    Node* scene = load("<Image Name='i' Src='pic'/>", {{"pic.bmp", quadrants()}, {"y.bmp", yellow}});
    Image& i = *node_cast<Image>(scene->find_node(Atom("i"), true));
    draw();
    ASSERT_TRUE(i.change_attribute(Atom("Src"), FilesystemString("y", true)));
    // Draws a single pass by hand, because draw() would first wait for the new picture and the old
    // one could not be seen.
    ASSERT_TRUE(hardware->start_frame());
    hardware->render(fill(), *hardware);
    EXPECT_EQ(at(4, -12), rgb(0xff0000));
    draw();
    EXPECT_EQ(at(2, -2), rgb(0xffff00));
    // Without Width and Height the image takes the size of its new picture, 4 x 4, so this pixel,
    // red before, is now outside it.
    EXPECT_EQ(at(6, -12), rgb(0));
}

TEST_F(ImageTest, NotDrawnWhileItsPictureIsNotOnTheDevice)
{
    Image& i = image("");
    // One pass only asks for the picture. Until it is on the device the image must add no item to
    // the context, so a scene can be rendered while it loads.
    fill();
    EXPECT_TRUE(context->get_items().empty());
    EXPECT_FALSE(i.get_impl().is_built());
    draw();
    // draw() ends with a fresh pass, so the context holds that last pass alone and the count does
    // not grow with the passes spent waiting.
    EXPECT_EQ(context->get_items().size(), 1u);
}

TEST_F(ImageTest, SavesWhatDiffersFromTheDefaults)
{
    const auto saved = [](Image& i) {
        xml::testing_support::MemoryOutputStream out;
        xml::StreamWriter writer(out);
        writer.write_element("Image", i);
        return out.bytes;
    };
    Image& plain = image("");
    EXPECT_EQ(saved(plain), "<Image Src=\"pic\" Name=\"i\"/>\n");
    root.delete_children();
    Image& set = image("AlignX='CENTER' Width='5' Transparency='0.5' AlphaTest='1'");
    // The order is the writer's, not the file's: the image's own attributes come first and Name
    // last. AlphaTest is given but not expected in the output.
    EXPECT_EQ(saved(set), "<Image Transparency=\"0.5\" Width=\"5\" AlignX=\"CENTER\" Src=\"pic\" Name=\"i\"/>\n");
    // A clone has no parent yet, so the test must own it.
    std::unique_ptr<Node> copy(set.clone());
    EXPECT_EQ(saved(*node_cast<Image>(copy.get())),
              "<Image Transparency=\"0.5\" Width=\"5\" AlignX=\"CENTER\" Src=\"pic\" Name=\"i\"/>\n");
}

TEST_F(ImageTest, ReportsItsWorldBoundsAndEmptyWithoutASize)
{
    Image& i = image("AlignX='RIGHT'");
    // The size comes from the picture, which loads in the background, so the bounds are asked for
    // only after drawing.
    draw();
    BoundsQuery query;
    i.report_bounds(query);
    EXPECT_FALSE(query.empty);
    // Bounds are in world units: the scene's origin is at (32, 24), and a right-aligned picture
    // ends there, covering x 16 to 32 and y 8 to 24. Top is the larger y.
    EXPECT_FLOAT_EQ(query.left, 32 - 16);
    EXPECT_FLOAT_EQ(query.right, 32);
    EXPECT_FLOAT_EQ(query.top, 24);
    EXPECT_FLOAT_EQ(query.bottom, 24 - 16);
    root.delete_children();
    Image& flat = image("Width='0'");
    draw();
    BoundsQuery none;
    flat.report_bounds(none);
    EXPECT_TRUE(none.empty);
}

TEST_F(ImageTest, RefusesWordsNotInTheTableAndValuesNotFinite)
{
    // 1e400 is too large even for a double. The words are matched by case, so 'center' is refused
    // although 'CENTER' is known.
    for (const char* attributes : {"AlignX='center'", "AlignY='MIDDLE'", "Color='1 nan 1'", "Transparency='1e400'",
                                   "AlphaReference='inf'"}) {
        SCOPED_TRACE(attributes);
        EXPECT_THROW(load(std::string("<Image ") + attributes + "/>"), GluckBadResource);
    }
}

} // namespace
} // namespace norv::lib3d::node
