// Gradients drawn on the headless device: their colours at the corners and
// edges for each direction.

#include "norv/lib3d/node/gradient.h"

#include <gtest/gtest.h>

#include "flat_stage.h"
#include "norv/core/gluck.h"

namespace norv::lib3d::node {
namespace {

using testing_support::FlatStage;
using testing_support::Rgb;

class GradientTest : public FlatStage {
protected:
    // A 40 x 20 gradient centred on the origin.
    void gradient(const std::string& attributes)
    {
        // Loading adds a scene beside those already under the root, so a test that calls this in a
        // loop would otherwise draw the earlier gradients too.
        root.delete_children();
        load("<Gradient Width='40' Height='20' AlignX='CENTER' AlignY='CENTER' " + attributes +
             "/>");
        draw();
    }
};

TEST_F(GradientTest, ByDefaultInvisibleWhiteOnTheRightToOpaqueBlackOnTheLeft)
{
    // Direction is left out, so this also pins the default one. Zero transparency keeps the black
    // background from mixing into the colours.
    gradient("StartColor='1 1 1' EndColor='1 0 0' StartTransparency='0' EndTransparency='0'");
    // Red at the left edge, white at the right, halfway between in the middle.
    EXPECT_NEAR(at(-20, 0).g, 3, 10);
    EXPECT_GT(at(-20, 0).r, 245);
    EXPECT_GT(at(19, 0).g, 240);
    // Colours are taken at pixel centres: x = 0 is sampled at 0.5, which is 20.5 of 40 units from
    // the red edge, so green is about 131, within the allowed 10.
    EXPECT_NEAR(at(0, 0).g, 128, 10);
    EXPECT_EQ(at(21, 0), (Rgb{0, 0, 0}));
}

TEST_F(GradientTest, DefaultTransparenciesFadeOutTowardsTheStart)
{
    gradient("EndColor='0 0 1'");
    EXPECT_GT(at(-19, 0).b, 235);
    // An opaque start would show its own colour here; near full transparency leaves almost only
    // the black background.
    EXPECT_LT(at(19, 0).b + at(19, 0).r, 20);
}

TEST_F(GradientTest, EachDirectionRunsFromTheOppositeEdge)
{
    // The vertical samples sit one pixel inside the edge. Over a height of 20 that is 1.5 / 20, or
    // 7.5% of the way, giving about 236 and 19, hence the limits 220 and 35.
    const struct {
        const char* direction;
        int start_x, start_y, end_x, end_y;
    } cases[] = {{"LEFT", 19, 0, -20, 0}, {"RIGHT", -20, 0, 19, 0}, {"UP", 0, -9, 0, 8}, {"DOWN", 0, 8, 0, -9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        gradient(std::string("Direction='") + c.direction +
                 "' StartColor='0 1 0' EndColor='1 0 0' StartTransparency='0' EndTransparency='0'");
        EXPECT_GT(at(c.start_x, c.start_y).g, 220);
        EXPECT_LT(at(c.start_x, c.start_y).r, 35);
        EXPECT_GT(at(c.end_x, c.end_y).r, 220);
        EXPECT_LT(at(c.end_x, c.end_y).g, 35);
    }
}

TEST_F(GradientTest, SeenFromBehindItIsStillDrawn)
{
    // Half a turn about x shows the back. Both ends are white, so only a face that is not drawn
    // can fail this.
    gradient("Rotation='3.14159265 0 0' StartColor='1 1 1' EndColor='1 1 1' StartTransparency='0' "
             "EndTransparency='0'");
    EXPECT_GT(at(0, 0).r, 250);
}

TEST_F(GradientTest, RefusesWordsNotInItsTablesAndValuesNotFinite)
{
    // 1e39 is a finite double but beyond the range of a float, so it is refused like the written
    // nan and inf.
    for (const char* attributes : {"Direction='up'", "Direction='SIDEWAYS'", "AlignY='top'", "Width='1e39'",
                                   "StartColor='nan 0 0'", "EndTransparency='-inf'"}) {
        SCOPED_TRACE(attributes);
        EXPECT_THROW(load(std::string("<Gradient ") + attributes + "/>"), GluckBadResource);
    }
}

TEST_F(GradientTest, ACloneDrawsTheSameWithItsOwnBuffer)
{
    gradient("StartColor='0 1 0' EndColor='0 1 0' StartTransparency='0' EndTransparency='0'");
    Node& original = *root.get_children().front()->get_children().front();
    Node* copy = original.clone();
    // The copy covers y from 5 to 25 and the original -10 to 10. With the original hidden, green
    // at 15 must come from the copy, and black at -5 shows that the original is gone.
    original.get_parent()->add_child(copy, true);
    copy->set_position({0, 15, 0});
    original.set_visible(false);
    draw();
    EXPECT_GT(at(0, 15).g, 250);
    EXPECT_EQ(at(0, -5).g, 0);
}

} // namespace
} // namespace norv::lib3d::node
