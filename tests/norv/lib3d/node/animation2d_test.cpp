// Flip-books drawn on the headless device: played by their clock, by execute
// and by a command track.

#include "norv/lib3d/node/animation2d.h"

#include <gtest/gtest.h>

#include "flat_stage.h"
#include "norv/lib3d/material/texture_sequences.h"

namespace norv::lib3d::node {
namespace {

using testing_support::Files;
using testing_support::FlatStage;
using testing_support::rgb;

// One colour for the whole picture, so a single pixel tells which frame is showing, wherever in
// the picture it is read.
std::string plain(std::uint32_t argb)
{
    return norv::testing_support::bmp_picture(4, 4, [argb](int, int) { return argb; });
}

// "walk": red then green, half a second each; "run": blue, of another size;
// "stand": white, of the walk's size.
const char* const sequences = "<Sequence Name='walk' Image='w' FrameStart='1' FrameEnd='2' FrameTime='0.5' "
                              "Width='16' Height='16'/>"
                              "<Sequence Name='run' Image='r' FrameStart='1' FrameEnd='1' Width='8' Height='8'/>"
                              "<Sequence Name='stand' Image='s' FrameStart='1' FrameEnd='1' Width='16' Height='16'/>";

class Animation2DTest : public FlatStage {
protected:
    // Builds a scene with one flip-book, optionally wrapped in other elements, and returns it; the
    // scene keeps ownership. The files come by value so that a test can hand in its own, such as
    // an animation track, and have the frame pictures added.
    Animation2D& flip(const std::string& attributes, const std::string& around_open = "",
                      const std::string& around_close = "", Files files = {})
    {
        // A frame's file is the sequence's image name followed by the frame number, so frames 1
        // and 2 of "walk" are w1 and w2.
        files["w1.bmp"] = plain(0xffff0000u);
        files["w2.bmp"] = plain(0xff00ff00u);
        files["r1.bmp"] = plain(0xff0000ffu);
        files["s1.bmp"] = plain(0xffffffffu);
        Node* scene = load(around_open + "<Animation2D Name='f' " + attributes + ">" + sequences +
                               "<Image Name='child' Src='s1' Position='10 10 0'/></Animation2D>" + around_close,
                           files);
        return *node_cast<Animation2D>(scene->find_node(Atom("f"), true));
    }
};

// Without alignment the 16 by 16 picture is centred on the node and covers -8 to 8, so (-7, -7)
// and (6, 6) are inside and (-9, 0) is not.
TEST_F(Animation2DTest, PlaysTheStartSequenceByItsClock)
{
    flip("Start='walk'");
    draw();
    EXPECT_EQ(at(-7, -7), rgb(0xff0000));
    EXPECT_EQ(at(6, 6), rgb(0xff0000));
    EXPECT_EQ(at(-9, 0), rgb(0));
    // Past the first frame's 0.5 seconds but short of the second one's end at 1.0, so green must
    // be showing.
    animate::Soul::update_all(0.6);
    draw();
    EXPECT_EQ(at(0, 0), rgb(0x00ff00));
}

// A flip-book without a current sequence hides its whole subtree. Executing a sequence name brings
// back the picture and the child together.
TEST_F(Animation2DTest, WithoutAStartNothingIsDrawnNotEvenTheChildren)
{
    Animation2D& f = flip("");
    draw();
    EXPECT_TRUE(context->get_items().empty());
    EXPECT_TRUE(f.execute(Atom("run")));
    draw();
    EXPECT_EQ(at(0, 0), rgb(0x0000ff));
    // "run" is 8 wide and reaches only to 4, so this pixel would be covered if the size of another
    // sequence were used.
    EXPECT_EQ(at(5, 0), rgb(0));
    // The child image hangs from (10, 10).
    EXPECT_EQ(at(11, 8), rgb(0xffffff));
}

// The geometry depends on the size alone: going from "walk" to "stand" keeps 16 by 16 and leaves
// it valid, while "run" with 8 by 8 marks it dirty until the next draw.
TEST_F(Animation2DTest, ExecuteSwitchesAndRefillsOnlyForAnotherSize)
{
    Animation2D& f = flip("Start='walk' AlignX='LEFT' AlignY='BOTTOM'");
    draw();
    EXPECT_FALSE(f.is_dirty());
    EXPECT_TRUE(f.execute(Atom("stand")));
    EXPECT_FALSE(f.is_dirty());
    EXPECT_TRUE(f.execute(Atom("run")));
    EXPECT_TRUE(f.is_dirty());
    draw();
    EXPECT_FALSE(f.is_dirty());
    EXPECT_EQ(at(1, 1), rgb(0x0000ff));
    // With the left-bottom corner at the origin the picture now covers 0 to 8. A square left over
    // from the 16 wide sequence would still reach this pixel.
    EXPECT_EQ(at(9, 1), rgb(0));
    // An unknown name is refused and the running sequence stays, still 8 wide.
    EXPECT_FALSE(f.execute(Atom("fly")));
    EXPECT_EQ(f.get_sequences().get_current()->get_width(), 8);
}

TEST_F(Animation2DTest, ACommandTrackSwitchesTheSequence)
{
    const std::string track = "<Animation><Commands><Command Target='f'><Execute Time='0.2' Name='run'/>"
                              "</Command></Commands></Animation>";
    flip("Start='walk'", "<Node Animation='switch.anim' AnimationLooped='0'>", "</Node>", {{"switch.anim", track}});
    draw();
    EXPECT_EQ(at(0, 0), rgb(0xff0000));
    // Crosses the command's time of 0.2 but stays within the first frame of "walk", so the change
    // of colour can only come from the command.
    animate::Soul::update_all(0.3);
    draw();
    EXPECT_EQ(at(0, 0), rgb(0x0000ff));
}

// A transparency of 2 is limited to 0.9999 when it is set. At that value the flip-book's own
// picture is left out, but the child is drawn in full because it doesn't inherit the transparency.
TEST_F(Animation2DTest, AlmostInvisibleDrawsOnlyTheChildren)
{
    Animation2D& f = flip("Start='walk' Transparency='2' Color='1 0 0'");
    draw();
    EXPECT_EQ(at(0, 0), rgb(0));
    EXPECT_EQ(at(11, 8), rgb(0xffffff));
    double value = 0;
    ASSERT_TRUE(f.get_attribute(Atom("Transparency"), value));
    EXPECT_DOUBLE_EQ(value, 0.9999);
    math::Vector3<float> colour;
    ASSERT_TRUE(f.get_attribute(Atom("Color"), colour));
    EXPECT_EQ(colour.y, 0);
}

TEST_F(Animation2DTest, AClonePlaysTheSameSequence)
{
    Animation2D& f = flip("Start='walk'");
    Node* copy = f.clone();
    f.get_parent()->add_child(copy, true);
    // The original covers -8 to 8, so at -20 only the copy can have drawn. It plays without a call
    // to execute.
    copy->set_position({-20, 0, 0});
    draw();
    EXPECT_EQ(at(-20, 0), rgb(0xff0000));
}

} // namespace
} // namespace norv::lib3d::node
