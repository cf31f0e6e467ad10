// Traces: the samples of their curve, the ribbon drawn on the headless
// device, and curves that jump.

#include "norv/lib3d/node/trace.h"

#include <cmath>

#include <gtest/gtest.h>

#include "flat_stage.h"

namespace norv::lib3d::node {
namespace {

using testing_support::FlatStage;
using testing_support::rgb;
using Vector = math::Vector3<float>;

std::string curve(const std::string& attributes, const std::string& keys)
{
    return "<EnvelopeTCB " + attributes + "><Keys>" + keys + "</Keys></EnvelopeTCB>";
}

class TraceTest : public FlatStage {
protected:
    // Name='t' is written first, so the attributes passed in must not hold a Name of their own.
    // The search goes below the direct children, and the cast gives the node as the Trace the
    // tests need.
    Trace& trace(const std::string& children, const std::string& attributes = "")
    {
        Node* scene = load("<Trace Name='t' " + attributes + ">" + children + "</Trace>");
        return *node_cast<Trace>(scene->find_node(Atom("t"), true));
    }

    void sample(Trace& t)
    {
        // The vectors are filled anew, not appended to: the jump test samples a second curve into
        // them and expects exactly max_samples points.
        t.sample(points, directions);
    }

    std::vector<Vector> points;
    std::vector<Vector> directions;
};

TEST_F(TraceTest, WithoutKeysFiveSamplesAsTheStepDoubles)
{
    Trace& t = trace("");
    sample(t);
    EXPECT_EQ(points.size(), 5u);
    EXPECT_EQ(t.update_buffer(), 8);
}

TEST_F(TraceTest, AStraightCurveIsSampledAtMostFiveUnitsApart)
{
    Trace& t = trace(curve("", "<Key Time='0' Value='0 0 0'/><Key Time='1' Value='0 100 0'/>"));
    sample(t);
    // 100 units in steps of at most 5 need 20 steps, so at least 21 points. The assertion stops
    // the test before back() could read an empty vector.
    ASSERT_GT(points.size(), 20u);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_LE(std::fabs(points[i].y - points[i - 1].y), 5) << i;
        // The curve runs at 100 units per unit of time, yet the direction is 1: directions are
        // unit vectors, not speeds.
        EXPECT_NEAR(directions[i].y, 1, 1e-3f) << i;
    }
    EXPECT_NEAR(points.back().y, 100, 1e-3f);
}

TEST_F(TraceTest, BeyondAConstantEndTheSamplesHoldStill)
{
    Trace& t = trace(curve("PostBehave='CONSTANT'", "<Key Time='0' Value='0 0 0'/><Key Time='0.5' Value='20 0 0'/>"));
    sample(t);
    // The last key is at 0.5 but sampling goes on to 1, so the last point stays at 20. With no
    // movement there the direction is zero, where normalising it would divide by zero.
    EXPECT_FLOAT_EQ(points.back().x, 20);
    EXPECT_FLOAT_EQ(directions.back().x, 0);
}

TEST_F(TraceTest, ACurveThatJumpsEndsWithinTheSampleCap)
{
    // Repeating 0 to 100 in every tenth of the time: it jumps back nine times.
    Trace& t = trace(curve("PostBehave='REPEAT'", "<Key Time='0' Value='0 0 0'/><Key Time='0.1' Value='100 0 0'/>"));
    sample(t);
    EXPECT_LE(points.size(), Trace::max_samples);
    EXPECT_GT(points.size(), 100u);
    // A curve so fast that the cap is reached still ends at its time 1.
    Trace& fast = trace(curve("PostBehave='OFFSET'", "<Key Time='0' Value='0 0 0'/><Key Time='0.001' Value='100 0 0'/>"));
    // Each 0.001 of time adds another 100, so time 1 lies at 1000 x 100 = 100000. Reaching it
    // within the cap takes steps longer than 5 units.
    sample(fast);
    EXPECT_EQ(points.size(), Trace::max_samples);
    EXPECT_NEAR(points.back().x, 100000, 10);
}

TEST_F(TraceTest, TheRibbonIsDrawnAlongTheCurveHalfTransparent)
{
    // Blended as the material's transparency asks.
    trace("<Shader><Material Transparency='0.001'/></Shader>" +
              curve("", "<Key Time='0' Value='-30 0 0'/><Key Time='1' Value='30 0 0'/>"),
          "Scale='1 0.25 1'");
    draw();
    // White blended half over the black background gives about 255 / 2 = 128.
    EXPECT_NEAR(at(0, 0).r, 128, 4);
    EXPECT_NEAR(at(-25, 5).g, 128, 4);
    EXPECT_EQ(at(0, 12), rgb(0));
    EXPECT_EQ(at(-31, 0).r < 10 || at(31, 0).r < 10, true);
}

TEST_F(TraceTest, ItsMaterialIsFoundByName)
{
    Trace& t = trace("<Shader Name='look'><Material Diffuse='1 0 0'/></Shader>");
    EXPECT_NE(t.find_child(Atom("look"), false), nullptr);
    std::unique_ptr<Node> copy(t.clone());
    EXPECT_NE(node_cast<Trace>(copy.get()), nullptr);
}

} // namespace
} // namespace norv::lib3d::node
