// Plumes drawn on the headless device: a strip along their points.

#include "norv/lib3d/node/plume2d.h"

#include <gtest/gtest.h>

#include "flat_stage.h"
#include "norv/core/gluck.h"

namespace norv::lib3d::node {
namespace {

using testing_support::FlatStage;
using testing_support::rgb;

// Each test loads its own plume from markup and gets the node found in that scene, so points can
// be set on it after loading.
class Plume2DTest : public FlatStage {
protected:
    // Points are world x-y: (32, 24) is the middle of the window.
    Plume2D& plume(const std::string& attributes)
    {
        Node* scene = load("<Plume2D Name='p' " + attributes + "/>");
        return *node_cast<Plume2D>(scene->find_node(Atom("p"), true));
    }
};

TEST_F(Plume2DTest, AStripAlongItsPoints)
{
    Plume2D& p = plume("Width='10' Color='1 1 0'");
    p.set_points({{12, 24}, {52, 24}});
    draw();
    // Offsets count from the middle of the window with y upwards. The points lie at x -20 and 20,
    // and Width 10 reaches 5 to either side, so (18, 3) is inside while (0, 7) and (22, 0) are
    // outside.
    EXPECT_EQ(at(-19, 0), rgb(0xffff00));
    EXPECT_EQ(at(18, 3), rgb(0xffff00));
    EXPECT_EQ(at(0, -4), rgb(0xffff00));
    EXPECT_EQ(at(0, 7), rgb(0));
    EXPECT_EQ(at(0, -7), rgb(0));
    EXPECT_EQ(at(22, 0), rgb(0));
}

TEST_F(Plume2DTest, FollowsNewPointsAndTurnsSharply)
{
    Plume2D& p = plume("Width='6' Color='0 1 1'");
    p.set_points({{12, 24}, {52, 24}});
    draw();
    p.set_points({{12, 14}, {32, 14}});
    p.add_point({32, 34});
    draw();
    // This is world (22, 14), on the first leg; (0, 5) below is world (32, 29), on the leg that
    // add_point made after the right angle.
    EXPECT_EQ(at(-10, -10), rgb(0x00ffff));
    EXPECT_EQ(at(0, 5), rgb(0x00ffff));
    // The old strip is gone.
    EXPECT_EQ(at(-15, 0), rgb(0));
}

TEST_F(Plume2DTest, TransparencyAndDepth)
{
    Plume2D& p = plume("Width='10' Transparency='0.5' Position='0 0 3'");
    p.set_points({{12, 24}, {52, 24}});
    draw();
    // Half transparency over black leaves about half of 255; the tolerance takes up rounding.
    EXPECT_NEAR(at(0, 0).r, 128, 3);
    ASSERT_EQ(context->get_items().size(), 1u);
    EXPECT_EQ(context->get_items()[0].world(2, 3), 3);
}

TEST_F(Plume2DTest, FewerThanTwoPointsDrawNothing)
{
    Plume2D& p = plume("Width='10'");
    fill();
    EXPECT_TRUE(context->get_items().empty());
    p.add_point({1, 1});
    fill();
    EXPECT_TRUE(context->get_items().empty());
    // Two equal points collapse to nothing visible but do not fail.
    p.add_point({1, 1});
    draw();
    EXPECT_EQ(context->get_items().size(), 1u);
}

TEST_F(Plume2DTest, ACloneKeepsThePoints)
{
    Plume2D& p = plume("Width='4'");
    p.set_points({{0, 0}, {5, 5}});
    std::unique_ptr<Node> copy(p.clone());
    EXPECT_EQ(node_cast<Plume2D>(copy.get())->get_points().size(), 2u);
}

TEST_F(Plume2DTest, RefusesValuesNotFinite)
{
    // 1e39 is an ordinary number as text but lies beyond the largest float, about 3.4e38.
    for (const char* attributes : {"Width='1e39'", "Transparency='nan'", "Color='1 inf 1'"}) {
        SCOPED_TRACE(attributes);
        EXPECT_THROW(load(std::string("<Plume2D ") + attributes + "/>"), GluckBadResource);
    }
}

} // namespace
} // namespace norv::lib3d::node
