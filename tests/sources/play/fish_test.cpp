/*
 * Checks the fish that cross a level and eat what comes near their mouths. Some tests build a Fish
 * by hand from a chosen seed, which fixes its direction, speed and height, then place it and call
 * Update themselves. The others end turns on a level and let it bring, move and delete its own
 * fish. Both start through Play, which clears the logs so that expectations see only what the test
 * caused. A loop that starts a level per case drops it before the next.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "platform/random.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/blink_animation.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/play/fish.h"

namespace {

using namespace level_testing;

// Seeds whose fish moves right, and left.
constexpr std::uint32_t Right = 1;
// The direction is the third draw after seeding, so a change to the order or number of draws can
// turn these seeds round.
constexpr std::uint32_t Left = 4;

// Uses up one draw per call, so the calls must follow the order in which the fish draws. The
// result runs from 0 to 1, both included.
float Fraction()
{
    return static_cast<float>(norv::platform::rand15()) / norv::platform::rand15_max;
}

// A still day field with the given shapes and properties added.
LevelFile Field(std::vector<Item> shapes, std::vector<std::pair<std::string, std::string>> extra = {})
{
    LevelFile file;
    file.shapes = std::move(shapes);
    file.properties = StillField();
    file.properties.insert(file.properties.end(), extra.begin(), extra.end());
    return file;
}

class FishTest : public LevelFixture {
protected:
    explicit FishTest(const char* folder = QUOBBLE_PLAYFIELD) : LevelFixture(folder) {}

    // The first frame runs before the logs are cleared, so what the start and that frame report
    // does not count against a test.
    Level& Play(const LevelFile& file)
    {
        Level& level = Start(file);
        Frame();
        log().clear();
        partners_.effects.clear();
        return level;
    }
    // Seeds right before the fish is built, so nothing else draws in between. The fish belongs to
    // the caller and is not among the level's own: it moves only when the test calls Update, and
    // the tests drop it before the level whose shapes it was given.
    std::unique_ptr<Fish> MakeFish(Level& level, int mode, std::uint32_t seed = 1)
    {
        norv::platform::srand15(seed);
        return std::make_unique<Fish>(level.GetShapes(), level, field(), mode);
    }
    // The level's list of types: level 1 of the given type.
    void TypeLevels(const std::string& type)
    {
        Write("data/levels/levels.list", "<Levels><Level Number=\"1\" FileName=\"test\" Free=\"true\" Type=\"" + type +
                                             "\"/></Levels>");
        PlayerManager::Reset();
    }
};

// The draws come in this order: height, speed, direction, then a jumper's
// phase and lift; a fish moving right starts beyond the left edge, mirrored.
TEST_F(FishTest, BothModesStartFromTheirDraws)
{
    Level& level = Play(Field({}));
    for (const int mode : {Fish::Swimming, Fish::Jumping}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::to_string(mode) + " seed " + std::to_string(seed));
            norv::platform::srand15(seed);
            const float y = 150 + 300 * Fraction();
            const float speed = mode == Fish::Swimming ? 80 + 20 * Fraction() : 150 + 50 * Fraction();
            const bool right = norv::platform::rand15() % 2 == 0;
            // A swimmer must take no draw here: the last two draws belong to a jumper alone, and a
            // swimmer has phase and lift 0.
            const float phase = mode == Fish::Jumping ? -100 + 200 * Fraction() : 0.0f;
            const float lift = mode == Fish::Jumping ? -200 + 220 * Fraction() : 0.0f;

            const std::unique_ptr<Fish> fish = MakeFish(level, mode, seed);
            EXPECT_EQ(fish->GetMode(), mode);
            EXPECT_EQ(fish->MovesRight(), right);
            EXPECT_FLOAT_EQ(fish->GetSpeed(), right ? speed : -speed);
            EXPECT_FLOAT_EQ(fish->GetPhase(), phase);
            EXPECT_FLOAT_EQ(fish->GetLift(), lift);
            // Screen 1136 wide, field 960 at offset 88.
            const float x = mode == Fish::Swimming ? (right ? -188.0f : 1148.0f) : (right ? -200.0f : 1160.0f);
            // The screen spans -88 to 1048 in field units. A swimmer starts 100 beyond it, at -188
            // or 1148; a jumper starts 200 beyond the field, at -200 or 1160.
            const norv::math::Vector3<float>& at = fish->GetSprite()->get_position();
            EXPECT_FLOAT_EQ(at.x, x);
            EXPECT_FLOAT_EQ(at.y, y);
            EXPECT_FLOAT_EQ(at.z, 20);
            EXPECT_FLOAT_EQ(fish->GetSprite()->get_scale().x, right ? -1.0f : 1.0f);
            EXPECT_EQ(fish->GetSprite()->get_parent(), field());
        }
    }
}

// The arc is y = 2 * h - 0.002 * h * h + lift with h = x + phase: it meets the lift at h = 0 and h
// = 1000 and peaks at h = 500, 500 above the lift. The height drawn at the start has no part in
// it. The picture turns by the slope, 2 - 0.004 * h, so it is level at the peak.
TEST_F(FishTest, ASwimmerMovesStraightAndAJumperFollowsItsArc)
{
    Level& level = Play(Field({}));
    const std::unique_ptr<Fish> swimmer = MakeFish(level, Fish::Swimming);
    const norv::math::Vector3<float> start = swimmer->GetSprite()->get_position();
    swimmer->Update(0.5f);
    EXPECT_FLOAT_EQ(swimmer->GetPosition().x, start.x + 0.5f * swimmer->GetSpeed());
    EXPECT_FLOAT_EQ(swimmer->GetPosition().y, start.y);
    const float ahead = swimmer->MovesRight() ? 33.0f : -33.0f;
    EXPECT_FLOAT_EQ(swimmer->GetMouthOffset().x, ahead);
    EXPECT_FLOAT_EQ(swimmer->GetMouthOffset().y, -27);

    const std::unique_ptr<Fish> jumper = MakeFish(level, Fish::Jumping, 3);
    const float x = jumper->GetPosition().x;
    jumper->Update(0.25f);
    const float u = x + 0.25f * jumper->GetSpeed();
    const float h = u + jumper->GetPhase();
    EXPECT_FLOAT_EQ(jumper->GetPosition().x, u);
    EXPECT_NEAR(jumper->GetPosition().y, 2 * h - 0.002f * h * h + jumper->GetLift(), 1e-3);
    const float angle = std::atan(2 - 0.004f * h);
    EXPECT_FLOAT_EQ(jumper->GetSprite()->get_rotation().z, angle);
    // The mouth lies 33 ahead and 27 below. For a jumper that offset turns with the picture, so at
    // angle 0 it equals the swimmer's.
    const float mouth_x = jumper->MovesRight() ? 33.0f : -33.0f;
    EXPECT_NEAR(jumper->GetMouthOffset().x, mouth_x * std::cos(angle) + 27 * std::sin(angle), 1e-4);
    EXPECT_NEAR(jumper->GetMouthOffset().y, mouth_x * std::sin(angle) - 27 * std::cos(angle), 1e-4);
}

// What lies at some distance from the mouth of a fish moving left (mouth at
// the fish's position + (-33, -27)).
TEST_F(FishTest, EatsWithinReachOfItsMouthThroughTheDeathGate)
{
    struct Case {
        const char* asset;
        float distance;
        bool eaten;
        const char* achievement;
    };
    // The reach is 80, with 80 itself outside. A starred monster 100 away reports a near miss, one
    // 120 away nothing, and an eaten one reports the feeding alone.
    const Case cases[] = {
        {"a/b/c/Normal/0", 79.9f, true, nullptr},
        {"a/b/c/Normal/0", 80, false, nullptr},
        {"a/b/c/SoapBubblePowerup/1", 10, true, nullptr},
        {"a/b/c/X/0/rock", 10, true, nullptr},
        // Ice keeps its monster; stones and blocks refuse death.
        {"a/b/c/IceCubePowerup/2", 10, false, nullptr},
        {"a/b/c/X/3/land", 10, false, nullptr},
        {"a/b/c/X/0/indestructible", 10, false, nullptr},
        {"a/b/c/Starred/0", 10, true, "achievements fish feeding"},
        {"a/b/c/Starred/0", 100, false, "achievements fish near"},
        {"a/b/c/Starred/0", 120, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.asset) + " at " + std::to_string(c.distance));
        Level& level = Play(Field({{"Shape", c.asset, 400, 300}}));
        Shape* shape = level.GetShapes().front();
        std::unique_ptr<Fish> fish = MakeFish(level, Fish::Swimming, Left);
        ASSERT_FALSE(fish->MovesRight());
        // The mouth lands at the distance to the right of the shape.
        fish->GetSprite()->set_position({400 + c.distance + 33, 300 + 27, 20});
        // No time passes, so the fish eats from where it was put. For distance 79.9 it stands at x
        // 512.9, with its mouth at 479.9 and level with the shape.
        fish->Update(0);
        EXPECT_EQ(shape->IsDying(), c.eaten);
        EXPECT_EQ(partners_.Lines("die"), c.eaten ? Log{"die eaten"} : Log{});
        EXPECT_EQ(partners_.Lines("achievements fish"), c.achievement != nullptr ? Log{c.achievement} : Log{});
        // An eaten character merges into the fish: its target is the fish's sprite and its offset
        // in x and y is the mouth's.
        if (c.eaten && shape->IsKind(Shape::CharacterKind)) {
            EXPECT_EQ(shape->GetMergeTarget(), fish->GetSprite());
            EXPECT_EQ(shape->GetMergeOffset(), (norv::math::Vector3<float>{-33, -27, -1}));
        }
        fish.reset();
        level_.reset();
    }
}

// The mouth is right on the monster. The loss shows in three places: the death sound is the only
// one played, the collected count stays 0, and the turn lists no removed shape.
TEST_F(FishTest, AnEatenStarredMonsterIsLostNotCollected)
{
    Level& level = Play(Field({Starred(400, 300)}));
    const std::unique_ptr<Fish> fish = MakeFish(level, Fish::Swimming, Left);
    fish->GetSprite()->set_position({400 + 33, 300 + 27, 20});
    fish->Update(0);
    EXPECT_TRUE(level.GetShapes().front()->IsDying());
    EXPECT_EQ(partners_.effects, (std::vector<int>{GameSound::MonsterDied}));
    EXPECT_EQ(partners_.hud->GetCollectedMonsters(), 0);
    EXPECT_TRUE(level.GetTurns().GetCurrent().removed_shapes.empty());
}

TEST_F(FishTest, AnEatenStarredMonsterLosesANightLevel)
{
    Level& level = Play(Field({Starred(400, 300)}, {{"backgroundType", "BackgroundNight"}}));
    const std::unique_ptr<Fish> fish = MakeFish(level, Fish::Swimming, Left);
    fish->GetSprite()->set_position({400 + 33, 300 + 27, 20});
    fish->Update(0);
    EXPECT_TRUE(level.IsLost());
}

// The mouth again lies right on the monster, so distance cannot be what spares it: the finished
// level does.
TEST_F(FishTest, NothingIsEatenOnceTheLevelHasFinished)
{
    Level& level = Play(Field({Monster(400, 300)}));
    level.GameOver(LevelEvents::EndCause::Idle);
    const std::unique_ptr<Fish> fish = MakeFish(level, Fish::Swimming, Left);
    fish->GetSprite()->set_position({400 + 33, 300 + 27, 20});
    fish->Update(0);
    EXPECT_FALSE(level.GetShapes().front()->IsDying());
}

// Only the side a fish swims towards counts, and the limit itself is still inside. A fish moving
// right is not gone even at -5000, so starting beyond its own edge does not end it at once.
TEST_F(FishTest, IsGonePastTheFarSide)
{
    struct Case {
        std::uint32_t seed;
        float x;
        bool gone;
    };
    Level& level = Play(Field({}));
    // The limits are 1148 and -188.
    for (const Case& c : {Case{Right, 1148, false}, Case{Right, 1148.5f, true}, Case{Right, -5000, false},
                          Case{Left, -188, false}, Case{Left, -188.5f, true}, Case{Left, 5000, false}}) {
        SCOPED_TRACE(std::to_string(c.seed) + " at " + std::to_string(c.x));
        const std::unique_ptr<Fish> fish = MakeFish(level, Fish::Swimming, c.seed);
        ASSERT_EQ(fish->MovesRight(), c.seed == Right);
        fish->GetSprite()->set_position({c.x, 300, 20});
        EXPECT_EQ(fish->IsGone(), c.gone);
    }
}

// At scale 2 (screen 2272, field 1920 at offset 176) the start scales the
// offset too, the limits do not.
class ScaledFishTest : public FishTest {
protected:
    ScaledFishTest() : FishTest(QUOBBLE_PLAYFIELD_X2) {}
};

TEST_F(ScaledFishTest, StartsAndLimitsMixTheScaleAsTheyAlwaysDid)
{
    struct Case {
        std::uint32_t seed;
        float start;
        float limit;
    };
    Level& level = Play(Field({}));
    // The starts double everything: -2 * (176 + 100) = -552 on the left and 2 * (960 + 176 + 100)
    // = 2472 on the right. The limits count the offset once: -(176 + 200) = -376 and 1920 + 176 +
    // 200 = 2296.
    for (const Case& c : {Case{Right, -552, 2296}, Case{Left, 2472, -376}}) {
        SCOPED_TRACE(c.seed);
        const std::unique_ptr<Fish> fish = MakeFish(level, Fish::Swimming, c.seed);
        EXPECT_FLOAT_EQ(fish->GetPosition().x, c.start);
        const float beyond = c.seed == Right ? 0.5f : -0.5f;
        fish->GetSprite()->set_position({c.limit, 300, 20});
        EXPECT_FALSE(fish->IsGone());
        fish->GetSprite()->set_position({c.limit + beyond, 300, 20});
        EXPECT_TRUE(fish->IsGone());
    }
}

// The turn ends bring fish: the first at the first turn end, the next after
// the interval and one turn more or less.
TEST_F(FishTest, FishComeAtTurnEndsEveryIntervalGiveOrTakeOne)
{
    // An interval of 8 gives gaps of 7, 8 or 9 turns. Thirty turns then hold at least four fish,
    // at 0, 9, 18 and 27 at the slowest, so asking for three leaves room.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Level& level = Play(Field({}, {{"probabilityFishSpawn", "8"}}));
        // Seeded after the level has started, so draws made by the start do not shift those of the
        // turns.
        norv::platform::srand15(seed);
        std::vector<int> fish_turns;
        for (int turn = 0; turn < 30; ++turn) {
            const std::size_t before = level.GetFishes().size();
            level.GetTurns().EndTurn();
            if (level.GetFishes().size() > before)
                fish_turns.push_back(turn);
        }
        ASSERT_GE(fish_turns.size(), 3u);
        EXPECT_EQ(fish_turns.front(), 0);
        for (std::size_t i = 1; i < fish_turns.size(); ++i) {
            const int gap = fish_turns[i] - fish_turns[i - 1];
            EXPECT_TRUE(gap >= 7 && gap <= 9) << gap;
        }
        EXPECT_EQ(partners_.Lines("fish").size(), fish_turns.size());
        level_.reset();
    }
}

TEST_F(FishTest, WithoutAnIntervalNoFishEverCome)
{
    Level& level = Play(Field({}));
    for (int turn = 0; turn < 20; ++turn)
        level.GetTurns().EndTurn();
    EXPECT_TRUE(level.GetFishes().empty());
}

// The level list's type makes fish swim, not the background.
TEST_F(FishTest, TheLevelTypeChoosesTheMode)
{
    struct Case {
        const char* type;
        const char* background;
        int mode;
    };
    // The third case sets the underwater background on a land level, and its fish still jumps.
    for (const Case& c : {Case{"water", "BackgroundDay", Fish::Swimming}, Case{"land", "BackgroundDay", Fish::Jumping},
                          Case{"land", "BackgroundUnderwater", Fish::Jumping}}) {
        SCOPED_TRACE(c.type);
        TypeLevels(c.type);
        Level& level = Play(Field({}, {{"probabilityFishSpawn", "3"}, {"backgroundType", c.background}}));
        level.GetTurns().EndTurn();
        ASSERT_EQ(level.GetFishes().size(), 1u);
        EXPECT_EQ(level.GetFishes().front()->GetMode(), c.mode);
        level_.reset();
    }
}

// Both 2000 and -2000 lie far past the limits 1148 and -188, on the side the fish swims towards.
// The frame that follows finds it there, deletes it and reports it once.
TEST_F(FishTest, AFishGoneIsDeletedAtTheNextFrame)
{
    Level& level = Play(Field({}, {{"probabilityFishSpawn", "8"}}));
    level.GetTurns().EndTurn();
    ASSERT_EQ(level.GetFishes().size(), 1u);
    Fish& fish = *level.GetFishes().front();
    fish.GetSprite()->set_position({fish.MovesRight() ? 2000.0f : -2000.0f, 300, 20});
    log().clear();
    Frame();
    EXPECT_TRUE(level.GetFishes().empty());
    EXPECT_EQ(partners_.Lines("fish"), Log{"fish gone"});
}

// A release on the fish's picture (90 x 60 around its position, edges
// included) takes it away for "ManaPerFishTap"; beside it nothing happens.
TEST_F(FishTest, ATapOnAFishCostsManaAndTakesItAway)
{
    struct Case {
        float dx;
        float dy;
        bool hit;
    };
    // The picture reaches 45 sideways and 30 up and down: a tap at (45, 30) hits the corner, while
    // 46 or -31 misses by one.
    for (const Case& c : {Case{0, 0, true}, Case{45, 30, true}, Case{-45, -30, true}, Case{46, 0, false},
                          Case{0, -31, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        Level& level = Play(Field({}, {{"probabilityFishSpawn", "8"}}));
        level.GetTurns().EndTurn();
        Fish& fish = *level.GetFishes().front();
        fish.GetSprite()->set_position({300, 300, 20});
        Realise();
        log().clear();
        partners_.effects.clear();
        level.Tap(300 + c.dx, 300 + c.dy);
        if (c.hit) {
            EXPECT_TRUE(level.GetFishes().empty());
            // The joined log fixes the order as well as the content: the mana falls from 100 to 95
            // before the fish goes, and the effect comes last.
            EXPECT_EQ(Joined(log()), Joined({"tap " + text(300 + c.dx) + " " + text(300 + c.dy) + " fish",
                                             "hud mana 95", "mana 95", "fish gone", "effect 7"}));
            EXPECT_EQ(partners_.effects, (std::vector<int>{GameSound::LightningStrike}));
            // A copy of the picture blinks for 0.5 s, fades for 0.1 s and goes.
            norv::lib3d::node::Node* copy = field()->find_node(norv::Atom("Fish"), false);
            ASSERT_NE(copy, nullptr);
            const auto* dying =
                dynamic_cast<const SequenceAnimation*>(AnimationPlayer::Instance().Find(copy, norv::Atom("dyingFish")));
            ASSERT_NE(dying, nullptr);
            ASSERT_NE(dynamic_cast<const BlinkAnimation*>(dying->GetFront()), nullptr);
            EXPECT_EQ(dying->GetFront()->GetDuration(), 0.5f);
            // 45 frames of 1/64 s make about 0.7 s, past the 0.5 s of blinking and the 0.1 s of
            // fading, so the copy must be gone.
            Frame(1.0f / 64, 45);
            EXPECT_EQ(field()->find_node(norv::Atom("Fish"), false), nullptr);
        } else {
            EXPECT_EQ(level.GetFishes().size(), 1u);
            EXPECT_EQ(Joined(log()), Joined({"tap " + text(300 + c.dx) + " " + text(300 + c.dy) + " none"}));
            EXPECT_FLOAT_EQ(level.GetMana(), 100);
        }
        level_.reset();
    }
}

} // namespace
