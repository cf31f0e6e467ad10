// The link pass's pairs: the same pairs, in the same order, as a walk over
// every pair of the list would take, wherever the shapes lie.

#include <list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "quobble/play/near_pairs.h"
#include "shape_testing.h"

namespace {

using shape_testing::ShapeTest;

std::vector<std::pair<Shape*, Shape*>> EveryPairWalk(const std::list<Shape*>& shapes, float distance)
{
    std::vector<std::pair<Shape*, Shape*>> pairs;
    for (auto first = shapes.begin(); first != shapes.end(); ++first) {
        for (auto second = std::next(first); second != shapes.end(); ++second) {
            const float dx = (*first)->GetPixelPosition().x - (*second)->GetPixelPosition().x;
            const float dy = (*first)->GetPixelPosition().y - (*second)->GetPixelPosition().y;
            if (dx * dx + dy * dy <= distance * distance)
                pairs.emplace_back(*first, *second);
        }
    }
    return pairs;
}

class NearPairsTest : public ShapeTest {
protected:
    std::list<Shape*> shapes;
};

// Crowded, sparse and far-flung fields, with shapes on cell edges and at
// exactly the distance.
TEST_F(NearPairsTest, FindsWhatEveryPairWouldInItsOrder)
{
    norv::platform::srand15(7);
    const auto uniform = [](float size) { return size * norv::platform::rand15() / 32767.0f; };
    for (int i = 0; i < 150; ++i)
        shapes.push_back(Monster(i % 4, uniform(600), uniform(400)));
    for (int i = 0; i < 40; ++i)
        shapes.push_back(Monster(i % 4, uniform(5000) - 2500, uniform(5000) - 2500));
    // On cell edges, exactly 85 apart, on one spot, and far beyond any cell.
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{
             {0, 0}, {85, 0}, {170, 0}, {85, 85}, {-85, 0}, {0, -85}, {1e30f, 1e30f}, {1e30f, 1e30f}, {-1e30f, 5}})
        shapes.push_back(Monster(0, x, y));

    for (const float distance : {85.0f, 170.0f, 20.0f})
        EXPECT_EQ(NearPairs(shapes, distance), EveryPairWalk(shapes, distance)) << distance;
}

TEST_F(NearPairsTest, NoDistanceNoPairs)
{
    shapes.push_back(Monster(0, 10, 10));
    shapes.push_back(Monster(0, 10, 10));
    EXPECT_TRUE(NearPairs(shapes, 0).empty());
    EXPECT_TRUE(NearPairs({}, 85).empty());
}

} // namespace
