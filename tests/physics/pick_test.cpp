// Picking tests broad-phase boxes, which Box2D makes 0.1 m larger than the
// shapes, and prefers a shape that holds the point.

#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace physics {
namespace {

using testing_support::body;
using testing_support::PhysicsTest;

using PickTest = PhysicsTest;

TEST_F(PickTest, AnEmptySpotPicksNothing)
{
    const auto world = load("<World><Circle Name=\"c\" Radius=\"30\"><Position Value=\"400 100\"/></Circle></World>");
    EXPECT_EQ(world->PickNode({0, 0}), nullptr);
    EXPECT_EQ(world->PickNode({400, 200}), nullptr);
    EXPECT_EQ(load("<World/>")->PickNode({0, 0}), nullptr);
}

TEST_F(PickTest, APointInsideTheBroadPhaseBoxHitsTheBody)
{
    // Radius 30 px at 30 px/m: the box reaches 33 px from the centre.
    const auto world = load("<World><Circle Name=\"c\" Radius=\"30\"><Position Value=\"400 100\"/></Circle></World>");
    Node& circle = body(*world, "c");
    const struct {
        float x, y;
        bool hit;
    } points[] = {
        {400, 100, true}, {429, 100, true}, {431, 100, true}, {428, 128, true},
        {400, 132, true}, {434, 100, false}, {400, 66, false},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(world->PickNode({p.x, p.y}), p.hit ? &circle : nullptr);
    }
}

TEST_F(PickTest, TheShapeUnderThePointWinsOverANeighboursBox)
{
    // (118, 100) lies in a, and in b's box but 32 px from b's centre.
    const char* const a = "<Circle Name=\"a\" Radius=\"30\"><Position Value=\"100 100\"/></Circle>";
    const char* const b = "<Circle Name=\"b\" Radius=\"30\"><Position Value=\"150 100\"/></Circle>";
    for (const std::string& bodies : {std::string(a) + b, std::string(b) + a}) {
        const auto world = load("<World>" + bodies + "</World>");
        EXPECT_EQ(world->PickNode({118, 100}), &body(*world, "a"));
        EXPECT_EQ(world->PickNode({132, 100}), &body(*world, "b"));
    }
}

TEST_F(PickTest, AWallIsPickedWhereTheWallIs)
{
    const auto world = load("<World><Box Name=\"floor\" Size=\"960 100\"><Position Value=\"480 -50\"/></Box>"
                            "<Circle Name=\"ball\" Radius=\"20\"><Position Value=\"100 20\"/></Circle></World>");
    EXPECT_EQ(world->PickNode({100, 1}), &body(*world, "ball"));
    EXPECT_EQ(world->PickNode({300, -10}), &body(*world, "floor"));
}

} // namespace
} // namespace physics
