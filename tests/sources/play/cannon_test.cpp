// Cannons: which one shoots, how often, what and where.

#include <cmath>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "playfield_fixture.h"
#include "quobble/play/bubble_shape.h"
#include "quobble/play/cannon_set.h"
#include "quobble/play/character.h"
#include "quobble/play/rock_shape.h"

namespace {

using playfield_testing::PlayfieldFixture;
using playfield_testing::ScaledPlayfieldFixture;

// One draw from the shared random sequence as a fraction, where 32767 gives exactly 1. The draw
// order test compares start positions for equality, so this must compute the same float as the
// cannon does.
float Draw()
{
    return static_cast<float>(norv::platform::rand15()) / 32767.0f;
}

// A cannon over the field shooting down into it, as the level files have them.
LevelLoader::CannonRecord Record(const char* name, float weight = 1)
{
    // Both rectangles are x, y, width, height: starts lie at x 100 to 300 and y 700 to 750,
    // targets at x 100 to 800 and y 100 to 400. The highest target is below the lowest start, so
    // shots from this record go down.
    return {norv::Atom(name), weight, {100, 700, 200, 50}, {100, 100, 700, 300}};
}

// A cannon from one point to another.
LevelLoader::CannonRecord PointRecord(norv::math::Vector2<float> from, norv::math::Vector2<float> to)
{
    // Zero width and height leave a single point whatever is drawn, so a test can work out the
    // exact velocity.
    return {norv::Atom("Cannon"), 1, {from.x, from.y, 0, 0}, {to.x, to.y, 0, 0}};
}

class Cannons : public PlayfieldFixture {
protected:
    std::unique_ptr<Cannon> MakeCannon(const LevelLoader::CannonRecord& record)
    {
        // The parameters go in by address; tests that need other values set parameters_ before
        // calling this.
        return std::make_unique<Cannon>(record, &world(), &parameters_);
    }
    // The caller owns the shape that a shot returns, so it is wrapped at once and goes when the
    // test drops it.
    std::unique_ptr<Shape> Fire(Cannon& cannon) { return std::unique_ptr<Shape>(cannon.Fire(field())); }

    LevelParameters parameters_;
};

TEST_F(Cannons, TheFirstOfWeightsOneAndThreeShootsAQuarter)
{
    std::vector<std::unique_ptr<Cannon>> cannons;
    cannons.push_back(MakeCannon(Record("Cannon1", 1)));
    cannons.push_back(MakeCannon(Record("Cannon2", 3)));
    CannonSet set(std::move(cannons));
    EXPECT_EQ(set.GetTotalWeight(), 4.0f);
    // Taken after the cannons have moved into the set; comparing addresses then tells which one
    // shot.
    const Cannon* first = set.GetCannons().front().get();

    const int shots = 10000;
    int from_first = 0;
    for (int shot = 0; shot < shots; ++shot) {
        std::unique_ptr<Shape> shape(set.Shoot(field()));
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->GetShapeName(), set.GetLastCannon()->GetName());
        from_first += set.GetLastCannon() == first ? 1 : 0;
        // Without cooling by the whole pause the next Shoot would return null and end the test.
        set.CoolBy(CannonSet::CoolDown);
    }
    // Weight 1 of 4 gives 0.25. Over 10000 shots the standard deviation is about 0.0043, so 0.02
    // leaves more than four of them.
    EXPECT_NEAR(static_cast<double>(from_first) / shots, 0.25, 0.02);
}

TEST_F(Cannons, NoSecondShotWithinTheCoolDown)
{
    std::vector<std::unique_ptr<Cannon>> cannons;
    cannons.push_back(MakeCannon(Record("Cannon")));
    CannonSet set(std::move(cannons));
    EXPECT_EQ(set.GetCoolDown(), 0.0f);
    std::unique_ptr<Shape> first(set.Shoot(field()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(set.GetCoolDown(), 0.125f);

    // 0.125 less 0.0625 less 0.046875 leaves 0.015625, still too early; the last step reaches 0.
    // The numbers are exact in binary, so equality holds, and the two refused shots must not have
    // restarted the pause.
    set.CoolBy(0.0625f);
    EXPECT_EQ(set.Shoot(field()), nullptr);
    set.CoolBy(0.046875f);
    EXPECT_EQ(set.Shoot(field()), nullptr);
    set.CoolBy(0.015625f);
    EXPECT_EQ(set.GetCoolDown(), 0.0f);
    std::unique_ptr<Shape> second(set.Shoot(field()));
    EXPECT_NE(second, nullptr);

    // Cooling past the end stops at 0 and does not go negative.
    set.CoolBy(1.0f);
    EXPECT_EQ(set.GetCoolDown(), 0.0f);
}

TEST_F(Cannons, AnEmptySetShootsNothingAndDrawsNothing)
{
    CannonSet set({});
    norv::platform::srand15(5);
    EXPECT_EQ(set.Shoot(field()), nullptr);
    EXPECT_EQ(set.GetLastCannon(), nullptr);
    EXPECT_EQ(set.GetCoolDown(), 0.0f);
    // The same seed is used twice: if the empty set had drawn a number, this one would be the
    // second of the sequence and differ from the first one drawn below.
    const int next = norv::platform::rand15();
    norv::platform::srand15(5);
    EXPECT_EQ(norv::platform::rand15(), next);
}

// The two probabilities given to the level and the shares expected from them; the remaining shots
// must be plain characters.
struct CannonKindRow {
    float soap_bubbles;
    float rocks;
    // Shares of bubbles and rocks over the shots.
    double bubble_share;
    double rock_share;
};

TEST_F(Cannons, ShootsEachKindByItsProbability)
{
    const CannonKindRow rows[] = {
        {0, 0, 0, 0},
        {1, 0, 1, 0},
        {0, 1, 0, 1},
        {0.25f, 0.25f, 0.25, 0.25},
    };
    const int shots = 2000;
    for (const CannonKindRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "bubbles " << row.soap_bubbles << ", rocks " << row.rocks);
        parameters_.soap_bubble_probability = row.soap_bubbles;
        parameters_.rock_probability = row.rocks;
        std::unique_ptr<Cannon> cannon = MakeCannon(Record("Cannon"));
        int bubbles = 0;
        int rocks = 0;
        int plain = 0;
        for (int shot = 0; shot < shots; ++shot) {
            std::unique_ptr<Shape> shape = Fire(*cannon);
            bubbles += dynamic_cast<BubbleShape*>(shape.get()) != nullptr ? 1 : 0;
            rocks += dynamic_cast<RockShape*>(shape.get()) != nullptr ? 1 : 0;
            // typeid matches Character itself and nothing derived from it, so a special shape that
            // is also a Character is not counted as plain. The sum below then shows that no shot
            // was of some other kind.
            plain += typeid(*shape) == typeid(Character) ? 1 : 0;
        }
        EXPECT_EQ(bubbles + rocks + plain, shots);
        EXPECT_NEAR(static_cast<double>(bubbles) / shots, row.bubble_share, 0.03);
        EXPECT_NEAR(static_cast<double>(rocks) / shots, row.rock_share, 0.03);
        // The tolerance alone would let 60 of the 2000 shots be something else, so a certain kind
        // is checked exactly.
        if (row.bubble_share == 1.0) {
            EXPECT_EQ(bubbles, shots);
        }
        if (row.soap_bubbles + row.rocks == 0) {
            EXPECT_EQ(plain, shots);
        }
    }
}

struct ColourRow {
    bool three_colours;
    float bonus;
    std::set<int> colours;
};

TEST_F(Cannons, ShootsTheLevelsColours)
{
    const ColourRow rows[] = {
        {true, 0, {0, 1, 2}},
        {false, 0, {0, 1, 2, 3}},
        {true, 1, {4}},
        {false, 0.5f, {0, 1, 2, 3, 4}},
    };
    for (const ColourRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "three colours " << row.three_colours << ", bonus " << row.bonus);
        parameters_.three_colours = row.three_colours;
        parameters_.bonus_colour_probability = row.bonus;
        std::unique_ptr<Cannon> cannon = MakeCannon(Record("Cannon"));
        std::set<int> colours;
        // In the last row each of the colours 0 to 3 has a chance of one in eight per shot, so 200
        // shots practically cannot miss one. Comparing whole sets also catches a colour that
        // should not come.
        for (int shot = 0; shot < 200; ++shot)
            colours.insert(Fire(*cannon)->GetColourIndex());
        EXPECT_EQ(colours, row.colours);
    }
}

// Replays the draws by hand from a seed, then fires from the same seed and compares. Reordering,
// adding or dropping a draw in the cannon changes the shots that a seed gives.
TEST_F(Cannons, DrawsStartTargetKindColourAndBonusInThatOrder)
{
    parameters_.rock_probability = 0.5f;
    parameters_.bonus_colour_probability = 0.5f;
    std::unique_ptr<Cannon> cannon = MakeCannon(Record("Cannon"));
    for (std::uint32_t seed : {3u, 11u, 97u}) {
        SCOPED_TRACE(seed);
        norv::platform::srand15(seed);
        // For both points y is drawn before x.
        const float start_y = 700 + 50 * Draw();
        const float start_x = 100 + 200 * Draw();
        const float target_y = 100 + 300 * Draw();
        const float target_x = 100 + 700 * Draw();
        const float kind = Draw();
        // The plain colour is drawn even when the bonus colour then replaces it, and both draws
        // are expected for a rock too, which has its colour left unchecked below.
        int colour = norv::platform::rand15() % 4;
        if (0.5f > Draw())
            colour = 4;
        // The eighth number; meeting it again after the shot shows that firing took seven.
        const int after = norv::platform::rand15();

        norv::platform::srand15(seed);
        std::unique_ptr<Shape> shape = Fire(*cannon);
        EXPECT_EQ(norv::platform::rand15(), after);
        EXPECT_EQ(shape->GetPixelPosition().x, start_x);
        EXPECT_EQ(shape->GetPixelPosition().y, start_y);
        EXPECT_EQ(shape->GetKind(), 0.5f > kind ? Shape::RockKind : Shape::CharacterKind);
        if (shape->GetKind() == Shape::CharacterKind) {
            EXPECT_EQ(shape->GetColourIndex(), colour);
        }
        const norv::math::Vector2<float> velocity = shape->GetLinearVelocity();
        const float dx = target_x - start_x;
        const float dy = target_y - start_y;
        // The cross product is zero when the velocity lies along the line to the target, and needs
        // no division by dx. It would also accept the opposite direction, which the sign check
        // after it rules out.
        EXPECT_NEAR(velocity.x * dy, velocity.y * dx, 1e-2);
        EXPECT_LT(velocity.y, 0.0f);
    }
}

TEST_F(Cannons, ShapesLeaveAtTheLaunchSpeedTowardsTheTarget)
{
    std::unique_ptr<Cannon> cannon = MakeCannon(PointRecord({100, 700}, {400, 300}));
    std::unique_ptr<Shape> shape = Fire(*cannon);
    EXPECT_EQ(shape->GetShapeName(), norv::Atom("Cannon"));
    ASSERT_NE(shape->GetPicture(), nullptr);
    EXPECT_EQ(shape->GetPicture()->get_position().x, 100.0f);
    EXPECT_EQ(shape->GetPicture()->get_position().y, 700.0f);
    // 800 pixels a second at scale 1 and 30 pixels to the metre, along
    // (300, -400).
    const norv::math::Vector2<float> velocity = shape->GetLinearVelocity();
    // (300, -400) is 500 long, so the direction is (0.6, -0.8) and the velocity 16 and about
    // -21.33 metres a second.
    EXPECT_NEAR(velocity.x, 800.0f / 30 * 0.6f, 1e-4);
    EXPECT_NEAR(velocity.y, -800.0f / 30 * 0.8f, 1e-4);
}

// Start and target coincide, so there is no direction to scale to the launch speed; the shape must
// start at rest and leave the rest to gravity.
TEST_F(Cannons, AShapeAimedAtItsStartDrops)
{
    world().SetGravity({0, -10});
    std::unique_ptr<Cannon> cannon = MakeCannon(PointRecord({480, 500}, {480, 500}));
    std::unique_ptr<Shape> shape = Fire(*cannon);
    EXPECT_EQ(shape->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(shape->GetLinearVelocity().y, 0.0f);
    Step(1.0f / 64, 16);
    // Dividing by the zero distance would give a position that is not a number. Gravity has no
    // sideways part, so x stays exactly 480.
    EXPECT_TRUE(std::isfinite(shape->GetPixelPosition().y));
    EXPECT_LT(shape->GetPixelPosition().y, 500.0f);
    EXPECT_EQ(shape->GetPixelPosition().x, 480.0f);
}

using ScaledCannons = ScaledPlayfieldFixture;

TEST_F(ScaledCannons, TheLaunchSpeedGrowsWithTheScale)
{
    LevelParameters parameters;
    Cannon cannon(PointRecord({200, 1400}, {200, 200}), &world(), &parameters);
    std::unique_ptr<Shape> shape(cannon.Fire(field()));
    EXPECT_NEAR(shape->GetLinearVelocity().x, 0.0f, 1e-4);
    // The shot goes straight down, so y carries the whole speed: 1600 pixels a second, twice that
    // at scale 1, still at 30 pixels to the metre, or about -53.33 metres a second.
    EXPECT_NEAR(shape->GetLinearVelocity().y, -1600.0f / 30, 1e-4);
}

} // namespace
