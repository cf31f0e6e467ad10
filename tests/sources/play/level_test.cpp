/*
 * Plays whole levels frame by frame and checks, mostly through a shared text log, what they did
 * and in which order. The fixture's Load builds a level from a LevelFile, Start also starts it,
 * and Frame then steps it, by 1/64 s unless told otherwise. The level's partners write a line to
 * the log when they are called, so a test compares lines, often after clearing those of the start.
 * The fixture keeps the level in level_, and a test that goes through several levels resets it
 * before the next one.
 */
#include "quobble/play/level.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_fixture.h"
#include "norv/core/converter.h"
#include "quobble/kit/base_animation.h"
#include "quobble/kit/game_sound.h"
#include "quobble/play/character.h"

namespace {

using namespace level_testing;

// Notes its updates and, when it gets there, its finish.
class NotingAnimation : public BaseAnimation {
public:
    // The log is held by reference and so must outlive the animation. The destruction test leans
    // on this when it reads the log after the level has gone.
    NotingAnimation(Log& log, float duration) : BaseAnimation(duration), log_(log) {}
    // The animation is its own target, so two live instances never share one.
    const void* GetTarget() const override { return this; }
    void Apply(float) override {}
    void Update(float dt) override
    {
        // Written before the base class runs, so that a finish reached within this update is
        // logged after it.
        log_.push_back("animation update");
        BaseAnimation::Update(dt);
    }
    void OnFinished() override { log_.push_back("animation finish"); }

private:
    Log& log_;
};

// Sends the text as keyboard events, one for each UTF-16 unit. The ASSERT leaves only this helper
// when the conversion fails; the calling test goes on, and is marked as failed.
void Type(const std::string& text)
{
    norv::WString units;
    ASSERT_TRUE(norv::converter::convert(norv::String(text.c_str()), &units));
    // The pointer pair spans exactly one unit, so each event carries a string of length one.
    for (const char16_t unit : units)
        norv::input::Manager::push_event(norv::input::Event("Keyboard", norv::WString(&unit, &unit + 1), 0));
    // The whole text is pushed first and handed out in one dispatch, with no level frame in
    // between.
    norv::input::Manager::dispatch_events();
}

class LevelTest : public LevelFixture {
protected:
    // Two red monsters close enough to link, far from the walls.
    static LevelFile Pair()
    {
        // The gap is 70 pixels, within the link reach of 85. ShapeAt(0) is the left monster and
        // ShapeAt(1) the right one.
        LevelFile file;
        file.shapes = {Monster(300, 200), Monster(370, 200)};
        file.properties = StillField();
        return file;
    }
    // Checks that a field of these shapes outlasts exactly 3.5 idle seconds and is lost one frame
    // later. It starts a level of its own, so a test calls it once.
    void ExpectIdleLoss(const std::vector<Item>& shapes);
};

// Four entries give three shapes: the "Unknown" one is passed over without failing the load, and
// the entry after it is still made.
TEST_F(LevelTest, LoadingMakesTheFileShapesAndLeavesTheLevelStopped)
{
    LevelFile file = Pair();
    file.shapes.push_back({"Unknown", "data/monsters/m/normal/0", 500, 300});
    file.shapes.push_back({"Gray", "data/shapes/x/Normal/0/indestructible", 600, 300});
    const Level& level = Load(file);
    EXPECT_EQ(Level::Current(), &level);
    // The word after "shape" is the origin, "file" here and the cannon's name for a shot. The
    // number after it is the launch speed, 0 for a shape that was simply placed.
    EXPECT_EQ(log(), (Log{"shape file 0 at 300 200", "shape file 0 at 370 200", "shape file 0 at 600 300"}));
    EXPECT_EQ(level.GetShapes().size(), 3u);
    EXPECT_FALSE(level.IsRunning());
    EXPECT_EQ(level.GetMana(), 0);
    EXPECT_EQ(level.GetProfile(), CurrentLevelProfile);
}

// The two shape lines come from loading, the rest from Start. The order matters to the partners:
// the HUD exists before the tutorial is loaded, and the starting mana of 100 is announced last, to
// the HUD first.
TEST_F(LevelTest, StartingRunsItsStepsInOrder)
{
    partners_.with_tutorial = true;
    Level& level = Start(Pair());
    EXPECT_EQ(Joined(log()), Joined({"shape file 0 at 300 200", "shape file 0 at 370 200", "hud made",
                                     "tutorial load test", "tutorial check", "hud clear log", "achievements view",
                                     "achievements start", "hud mana 100", "mana 100"}));
    EXPECT_TRUE(level.IsRunning());
    EXPECT_EQ(level.GetLevelTime(), 0);
    EXPECT_NE(level.GetCannons(), nullptr);
    EXPECT_EQ(level.GetHud(), partners_.hud);
    EXPECT_EQ(level.GetTutorial(), partners_.tutorial);
    // The file's shapes have their pictures under the scene's layers.
    for (const Shape* shape : level.GetShapes())
        EXPECT_NE(shape->GetPicture(), nullptr);
}

// Each pass leaves out one of the seven nodes, with the layers hung on the scene and the labels
// under Hud/Labels. Start must look all of them up before it changes anything, so a failure leaves
// an empty log, no cannons and no root.
TEST_F(LevelTest, ASceneWithoutALayerOrALabelFailsBeforeAnythingStarts)
{
    const char* const names[] = {"LinksLayer", "CharactersLayer", "BubblesLayer", "FrozenLayer",
                                 "WinLabel",   "LoseLabel",       "BonusLabel"};
    for (const char* missing : names) {
        SCOPED_TRACE(missing);
        norv::lib3d::node::Node scene(norv::Atom("scene"), nullptr);
        auto* labels = new norv::lib3d::node::Node(norv::Atom("Labels"), new norv::lib3d::node::Node("Hud", &scene));
        for (const char* name : names) {
            if (std::string(name) != missing)
                new norv::lib3d::node::Node(norv::Atom(name), std::string(name).find("Layer") != std::string::npos
                                                                    ? &scene
                                                                    : labels);
        }
        Level& level = Load(Pair());
        log().clear();
        // Caught by hand instead of with EXPECT_THROW, because the place and the message, which
        // names the missing node, are checked too.
        try {
            level.Start(&scene);
            ADD_FAILURE() << "started";
        } catch (const norv::Gluck& gluck) {
            EXPECT_EQ(text(gluck.get_where()), "Level::Start");
            EXPECT_EQ(text(gluck.get_what()), std::string("Node \"") + missing + "\" not found");
        }
        EXPECT_EQ(log(), Log{});
        EXPECT_FALSE(level.IsRunning());
        EXPECT_EQ(level.GetCannons(), nullptr);
        EXPECT_EQ(level.GetRoot(), nullptr);
        // The scene is local to the loop body, so the level is dropped here, before the scene it
        // was given is destroyed.
        level_.reset();
    }
}

// Two shapes under a limit of five leave room for a shot, so the spawn step shows in the log. New
// shapes come before the link pass, and the animations run after the achievements.
TEST_F(LevelTest, AFrameRunsItsStepsInOrder)
{
    partners_.with_tutorial = true;
    LevelFile file = Pair();
    file.properties = {{"maxShapeCount", "5"}, {"gravity", "0"}};
    // The cannon aims at its own position, so there is no direction to shoot in and the log shows
    // speed 0.
    file.cannons = {{"Cannon1", 1, 700, 400, 700, 400}};
    Level& level = Start(file);
    partners_.tutorial->hint_shown = true;
    // Lasting 10 s, it cannot finish within this one frame, so only its update is expected.
    player().Add(&level, std::make_unique<NotingAnimation>(log(), 10), "noting");
    log().clear();
    Frame();
    EXPECT_EQ(Joined(log()), Joined({"frame start", "tutorial hint time", "shape Cannon1 0 at 700 400", "link",
                                     "achievements update", "animation update"}));
    // An exact comparison is fine here: 1/64 is a power of two, which a float holds without
    // rounding.
    EXPECT_EQ(level.GetLevelTime(), 1.0f / 64);
}

// Kill only marks the shape; it stays in the list until the next frame. The pair is close enough
// to link, so a link count of 0 shows that the dead shape was gone before the link pass.
TEST_F(LevelTest, TheFrameDeletesTheDyingShapesBeforeTheLinkPass)
{
    Level& level = Start(Pair());
    Shape* dying = ShapeAt(0);
    dying->Kill();
    ASSERT_TRUE(dying->IsDying());
    Frame();
    // ShapeAt(0) is now the survivor, since the indexes moved up. The pointer in dying must not be
    // used after the frame.
    EXPECT_EQ(level.GetShapes(), (std::list<Shape*>{ShapeAt(0)}));
    EXPECT_EQ(level.GetLinks().GetLinkCount(), 0u);
}

// The cannon has room to shoot just as in the frame test above, yet an ended level logs no shape
// and no achievements line. Links are still made and the level time still advances.
TEST_F(LevelTest, AnEndedLevelStepsOnButNeitherSpawnsNorTellsTheAchievements)
{
    LevelFile file = Pair();
    file.properties = {{"maxShapeCount", "5"}, {"gravity", "0"}};
    file.cannons = {{"Cannon1", 1, 700, 400, 700, 400}};
    Level& level = Start(file);
    level.GameOver(LevelEvents::EndCause::Idle);
    log().clear();
    Frame();
    EXPECT_EQ(log(), (Log{"frame start", "link"}));
    EXPECT_EQ(level.GetLevelTime(), 1.0f / 64);
}

TEST_F(LevelTest, CannonsFillTheFieldUpToTheMostShapesAndShootAnEighthOfASecondApart)
{
    LevelFile file;
    file.properties = {{"maxShapeCount", "6"}, {"levelEnergy", "0"}};
    file.cannons = {{"LeftCannon", 1, 200, 600, 300, 300}, {"RightCannon", 3, 760, 600, 660, 300}};
    Level& level = Start(file);
    std::vector<float> shots;
    std::size_t most = 0;
    for (int frame = 0; frame < 3 * 64; ++frame) {
        // Remembers where the log ended, so that only the lines this frame added are searched for
        // shots.
        const std::size_t before = log().size();
        Frame();
        for (std::size_t line = before; line < log().size(); ++line) {
            if (log()[line].compare(0, 6, "shape ") == 0)
                shots.push_back(level.GetLevelTime());
        }
        most = std::max(most, level.GetShapes().size());
    }
    // Equality checks both sides: the limit is reached and never passed.
    EXPECT_EQ(most, 6u);
    ASSERT_EQ(shots.size(), 6u);
    // Neighbouring shots are compared whichever cannon fired them, so the 0.125 s pause holds for
    // the level as a whole and not for each cannon alone.
    for (std::size_t shot = 1; shot < shots.size(); ++shot)
        EXPECT_GE(shots[shot] - shots[shot - 1], 0.125f);
    // Shot towards their targets at the launch speed.
    for (const std::string& line : partners_.Lines("shape "))
        EXPECT_TRUE(line.rfind("shape LeftCannon 800 ", 0) == 0 || line.rfind("shape RightCannon 800 ", 0) == 0) << line;
}

// The reach includes its end: 85 links and 85.01 does not. The second monster is of another
// colour, so links do not depend on colour, unlike chains.
TEST_F(LevelTest, ShapesLinkAtEightyFivePixelsAndNotBeyond)
{
    struct Case {
        float gap;
        std::size_t links;
    };
    for (const Case& c : {Case{85, 1}, Case{84, 1}, Case{85.01f, 0}, Case{120, 0}}) {
        SCOPED_TRACE(c.gap);
        LevelFile file;
        file.shapes = {Monster(300, 200), Monster(300 + c.gap, 200, 2)};
        file.properties = StillField();
        Level& level = Start(file);
        Frame();
        EXPECT_EQ(level.GetLinks().GetLinkCount(), c.links);
        level_.reset();
    }
}

// The sides of the triangle are 70, about 69.5 and about 69.5 pixels, so all three pairs are in
// reach. After three frames there are still three "link" lines, so pairs already linked are not
// linked again.
TEST_F(LevelTest, EachCloseEnoughPairLinksOnce)
{
    LevelFile file;
    file.shapes = {Monster(300, 200), Monster(370, 200, 1), Monster(335, 260, 2)};
    file.properties = StillField();
    Level& level = Start(file);
    Frame(1.0f / 64, 3);
    EXPECT_EQ(level.GetLinks().GetLinkCount(), 3u);
    EXPECT_EQ(partners_.Lines("link").size(), 3u);
}

// A heap linking all at once: every member of a chain ends with the whole
// chain's length and runs its animation as a long enough chain does; a
// shape no link reached keeps what it had.
TEST_F(LevelTest, AHeapLinkingAtOnceGroupsEachChainWhole)
{
    LevelFile file;
    for (int i = 0; i < 6; ++i)
        file.shapes.push_back(Monster(300 + 5 * i, 200 + 4 * i, 0));
    for (int i = 0; i < 4; ++i)
        file.shapes.push_back(Monster(310 + 5 * i, 190 + 6 * i, 1));
    file.shapes.push_back({"Rock", "data/shapes/x/Normal/0/rock", 320, 210});
    file.shapes.push_back(Monster(700, 400, 0));
    file.shapes.push_back(Monster(600, 200, 2));
    file.shapes.push_back(Monster(670, 200, 2));
    file.properties = StillField();
    Level& level = Start(file);
    Frame();
    // In file order: six of colour 0, four of colour 1, the rock in the middle of the heap, the
    // lone monster out of reach, and the pair. Chains keep to one colour even where the colours
    // lie mixed.
    const int lengths[] = {6, 6, 6, 6, 6, 6, 4, 4, 4, 4, 0, 0, 2, 2};
    ASSERT_EQ(level.GetShapes().size(), std::size(lengths));
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        SCOPED_TRACE(i);
        Shape* shape = ShapeAt(static_cast<int>(i));
        EXPECT_EQ(shape->GetChainLength(), lengths[i]);
        // The rock is no Character and is left out here. A chain of two is already long enough to
        // run the animation at speed 1000.
        if (auto* monster = dynamic_cast<Character*>(shape)) {
            EXPECT_EQ(monster->GetCreatureAnimation()->get_speed(), lengths[i] >= 2 ? 1000 : 0);
        }
    }
}

// A field at rest links nothing new, yet a pair whose link went links
// again at the next frame.
TEST_F(LevelTest, AStillPairWhoseLinkWentLinksAgain)
{
    // Far enough apart that the link's spring leaves them where they are.
    LevelFile file;
    file.shapes = {Monster(300, 200), Monster(380, 200)};
    file.properties = StillField();
    Level& level = Start(file);
    Frame(1.0f / 64, 3);
    ASSERT_EQ(partners_.Lines("link").size(), 1u);
    // Shows that the pair has not moved, so the new link below cannot be owed to a change of
    // position.
    ASSERT_EQ(ShapeAt(1)->GetPixelPosition().x, 380);
    // Taken away directly in the links, behind the level's back. The next frame has to notice the
    // missing link although both shapes stand still.
    level.GetLinks().Unlink(ShapeAt(0), ShapeAt(1));
    Frame();
    EXPECT_EQ(level.GetLinks().GetLinkCount(), 1u);
    EXPECT_EQ(partners_.Lines("link").size(), 2u);
    EXPECT_TRUE(level.GetLinks().AreLinked(ShapeAt(0), ShapeAt(1)));
}

// Past the idle time the chains are regrouped while nothing else changes;
// a member's death shortens the chain it leaves at the next frame.
TEST_F(LevelTest, ADeathInTheIdleWatchShortensItsChain)
{
    // The reds stand 80 apart in a row, so the outer two, 160 apart, are joined only through the
    // middle one. The yellow monster is out of reach.
    LevelFile file;
    file.shapes = {Monster(300, 200), Monster(380, 200), Monster(460, 200), Monster(800, 450, 1)};
    file.properties = StillField();
    Level& level = Start(file);
    // Past 3.5 s, before the hints at 5 s.
    Frame(1.0f / 64, 240);
    ASSERT_TRUE(level.IsRunning());
    EXPECT_EQ(ShapeAt(0)->GetChainLength(), 3);
    // An end of the row dies, so the other two stay linked. Their chain must fall from 3 to 2 in a
    // single frame, and a pair still keeps the level from being lost.
    ASSERT_TRUE(ShapeAt(2)->Kill());
    Frame();
    ASSERT_EQ(level.GetShapes().size(), 3u);
    EXPECT_EQ(ShapeAt(0)->GetChainLength(), 2);
    EXPECT_EQ(ShapeAt(1)->GetChainLength(), 2);
    EXPECT_TRUE(level.IsRunning());
}

// Runs the fixture with the double-size playfield in place of its default.
class ScaledLevelTest : public LevelFixture {
protected:
    ScaledLevelTest() : LevelFixture(QUOBBLE_PLAYFIELD_X2) {}
};

// The reach of 85 doubles to 170 and still includes its end: 170 links, 171 does not.
TEST_F(ScaledLevelTest, TheLinkReachGrowsWithTheScale)
{
    for (const auto& [gap, links] : {std::pair{170.0f, 1u}, std::pair{171.0f, 0u}}) {
        LevelFile file;
        file.shapes = {Monster(600, 400), Monster(600 + gap, 400)};
        file.properties = StillField();
        Level& level = Start(file);
        Frame();
        EXPECT_EQ(level.GetLinks().GetLinkCount(), links) << gap;
        level_.reset();
    }
}

// The end sequence takes the scene's label with it: one level a case.
void LevelTest::ExpectIdleLoss(const std::vector<Item>& shapes)
{
    LevelFile file;
    file.shapes = shapes;
    file.properties = StillField();
    Level& level = Start(file);
    // 3.5 s is 224 frames of 1/64 s, exactly.
    Frame(1.0f / 64, 224);
    // At exactly 3.5 s the level still runs. The loss needs more than that, so it comes with frame
    // 225.
    EXPECT_TRUE(level.IsRunning());
    EXPECT_EQ(partners_.effects, std::vector<int>{});
    Frame();
    EXPECT_FALSE(level.IsRunning());
    EXPECT_TRUE(level.IsFinished());
    EXPECT_TRUE(level.IsLost());
    // The idle count starts over once the loss has been declared.
    EXPECT_EQ(level.GetIdleTime(), 0);
    EXPECT_EQ(partners_.Lines("end "), Log{"end lost idle"});
    EXPECT_EQ(partners_.effects, std::vector<int>{GameSound::LevelLost});
    EXPECT_NE(player().Find(&level, "GameoverAnimation"), nullptr);
}

TEST_F(LevelTest, LoneMonstersAreLostAfterThreeAndAHalfIdleSeconds)
{
    ExpectIdleLoss({Monster(300, 200, 0), Monster(600, 200, 1)});
}

TEST_F(LevelTest, AnEmptyFieldIsLostAfterThreeAndAHalfIdleSeconds)
{
    ExpectIdleLoss({});
}

// A pair can still be tapped away, so the field is not stuck. The blue pair alone must hold off
// the loss, with the yellow monster out of reach.
TEST_F(LevelTest, AFieldWhoseOnlyChainIsAPairIsNotLostAsIdle)
{
    LevelFile file;
    file.shapes = {Monster(600, 150, 2), Monster(680, 150, 2), Monster(850, 450, 1)};
    file.properties = StillField();
    Level& level = Start(file);
    // Past 3.5 s, before the hints at 5 s.
    Frame(1.0f / 64, 240);
    EXPECT_TRUE(level.IsRunning());
    EXPECT_FALSE(level.IsFinished());
    EXPECT_EQ(partners_.Lines("end "), Log{});
}

TEST_F(LevelTest, AFieldWithAChainIsNotLostAndHintsAfterFiveIdleSeconds)
{
    LevelFile file;
    // A red chain as long as the born threshold, a blue pair, a purple pair
    // with a starred monster, and a lone yellow one.
    for (int i = 0; i < 5; ++i)
        file.shapes.push_back(Monster(100 + 80.0f * i, 150, 0));
    file.shapes.push_back(Monster(600, 150, 2));
    file.shapes.push_back(Monster(680, 150, 2));
    file.shapes.push_back(Monster(100, 450, 3));
    file.shapes.push_back(Starred(180, 450, 3));
    file.shapes.push_back(Monster(850, 450, 1));
    file.properties = StillField();
    Level& level = Start(file);
    // 5 s is 320 frames.
    Frame(1.0f / 64, 320);
    for (const Shape* shape : level.GetShapes())
        EXPECT_FALSE(shape->IsShaking());
    // As with the loss, exactly 5 s is not enough; the hint comes one frame later, and the idle
    // count then starts over.
    Frame();
    EXPECT_TRUE(level.IsRunning());
    EXPECT_EQ(level.GetIdleTime(), 0);
    std::vector<bool> shaking;
    for (const Shape* shape : level.GetShapes())
        shaking.push_back(shape->IsShaking());
    // In file order: the five reds shake, the blue pair does not, the purple pair does because of
    // its starred member, and the lone yellow one does not. A pair without a star is too short to
    // be hinted at.
    EXPECT_EQ(shaking, (std::vector<bool>{true, true, true, true, true, false, false, true, true, false}));
}

TEST_F(LevelTest, AClickOnAPairCollectsIt)
{
    Level& level = Start(Pair());
    Frame();
    log().clear();
    mouse_.Click(300, 200);
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().front().substr(0, 4), "tap ");
    float x = 0;
    float y = 0;
    char result[16] = {};
    // The width of 15 leaves room for the closing zero in result. All three fields must be read,
    // or the values below would mean nothing.
    ASSERT_EQ(std::sscanf(log().front().c_str(), "tap %f %f %15s", &x, &y, result), 3);
    EXPECT_NEAR(x, 300, 1);
    EXPECT_NEAR(y, 200, 1);
    EXPECT_STREQ(result, "collected");
    // A "collect" line ends with the points won and the new score: two monsters at 25 each give 50
    // and 50. Each monster also costs one mana, so 100 becomes 98. The score and mana are settled
    // before the turn is closed.
    EXPECT_TRUE(InOrder(log(), {"die collected", "die collected", "collect 2 0 50 50", "hud mana 98",
                                "mana 98", "turn 1 combo 1", "achievements turn"}))
        << Joined(log());
    EXPECT_EQ(level.GetScore(), 50);
    EXPECT_EQ(level.GetMana(), 98);
    EXPECT_EQ(level.GetTurns().GetTurnCount(), 1);
    EXPECT_EQ(level.GetTurns().GetPastTurns().front()->removed_shapes.size(), 2u);
    EXPECT_EQ(partners_.effects, std::vector<int>{GameSound::GroupRemoved});
    // The collected shapes were only dying until now; this frame takes them out of the list.
    Frame();
    EXPECT_TRUE(level.GetShapes().empty());
}

// The cursor stays on the left monster throughout, so the position cannot be why nothing is
// tapped. Each event fails on one count: already handled, the wrong button, or another device.
TEST_F(LevelTest, OnlyAnUnhandledReleaseOfTheLeftButtonIsATap)
{
    Level& level = Start(Pair());
    Frame();
    log().clear();
    mouse_.Move(300, 200);
    mouse_.Press();
    Frame();
    mouse_.Release(true);
    Frame();
    norv::input::Manager::push_event(norv::input::Event("Mouse", "Right Button", false, 0));
    norv::input::Manager::push_event(norv::input::Event("Mouse2", "Left Button", false, 0));
    Frame();
    EXPECT_EQ(partners_.Lines("tap"), Log{});
    EXPECT_EQ(level.GetShapes().size(), 2u);
    EXPECT_EQ(level.GetScore(), 0);
}

TEST_F(LevelTest, ATapOnEmptySpaceOrAShapeThatIsNoMonsterChangesNothing)
{
    LevelFile file = Pair();
    file.shapes.push_back({"Block", "data/shapes/x/Normal/0/indestructible", 700, 300});
    Level& level = Start(file);
    Frame();
    log().clear();
    mouse_.Click(600, 500);
    mouse_.Click(700, 300);
    // Stops the test here if a line is missing, since the checks below index the log. Both clicks
    // are logged as taps, and only their last word tells how they ended.
    ASSERT_EQ(log().size(), 2u) << Joined(log());
    EXPECT_EQ(log()[0].substr(log()[0].size() - 4), "none");
    EXPECT_EQ(log()[1].substr(log()[1].size() - 7), "ignored");
    EXPECT_EQ(level.GetShapes().size(), 3u);
    EXPECT_EQ(level.GetMana(), 100);
    EXPECT_EQ(level.GetTurns().GetTurnCount(), 0);
    EXPECT_EQ(partners_.effects, std::vector<int>{});
}

// The two monsters are linked but differ in colour, so the tapped one is a chain of its own. The
// refusal costs neither mana nor a turn, and only the tapped monster shakes.
TEST_F(LevelTest, AChainBelowTheMinimumIsRefusedWithAStrongShake)
{
    LevelFile file;
    file.shapes = {Monster(300, 200), Monster(370, 200, 1)};
    file.properties = StillField();
    Level& level = Start(file);
    Frame();
    log().clear();
    mouse_.Click(300, 200);
    ASSERT_EQ(log().size(), 2u) << Joined(log());
    EXPECT_EQ(log()[0].substr(log()[0].size() - 7), "refused");
    EXPECT_EQ(log()[1], "effect 12");
    EXPECT_EQ(partners_.effects, std::vector<int>{GameSound::RemoveFailed});
    EXPECT_TRUE(ShapeAt(0)->IsShaking());
    EXPECT_FALSE(ShapeAt(1)->IsShaking());
    EXPECT_EQ(level.GetMana(), 100);
    EXPECT_EQ(level.GetTurns().GetTurnCount(), 0);
}

TEST_F(LevelTest, NoTapIsTakenBeforeTheStartAfterTheEndOrUnderABlockingHint)
{
    partners_.with_tutorial = true;
    Level& level = Load(Pair());
    // Nothing is checked right here; the two shapes counted at the end show that this click
    // collected nothing.
    mouse_.Click(300, 200);
    level.Start(field());
    Frame();
    partners_.tutorial->hint_shown = true;
    partners_.tutorial->hint_blocks = true;
    log().clear();
    mouse_.Click(300, 200);
    // The tutorial is asked before anything else, and its block ends the tap before a "tap" line
    // is written.
    EXPECT_EQ(log(), Log{"tutorial check"});
    // The hint is hidden again so that only the ended level can stop the next click. The tutorial
    // is then not even asked.
    partners_.tutorial->hint_shown = false;
    level.GameOver(LevelEvents::EndCause::Idle);
    log().clear();
    mouse_.Click(300, 200);
    EXPECT_EQ(log(), Log{});
    EXPECT_EQ(level.GetShapes().size(), 2u);
}

TEST_F(LevelTest, DestructionDropsTheAnimationsAndClearsTheCurrentLevel)
{
    Level& level = Start(Pair());
    level.GameOver(LevelEvents::EndCause::Idle);
    player().Add(&level, std::make_unique<NotingAnimation>(log(), 10), "noting");
    Frame();
    log().clear();
    level_.reset();
    EXPECT_EQ(log(), Log{"achievements no view"});
    EXPECT_EQ(Level::Current(), nullptr);
    // The level is deleted by now, so &level serves only as an address to search for and must not
    // be dereferenced.
    EXPECT_EQ(player().Find(&level, "GameoverAnimation"), nullptr);
    // Longer than the animation's 10 s: had it survived the level, it would log an update and a
    // finish here.
    player().Update(20);
    EXPECT_EQ(log(), Log{"achievements no view"});
}

// Calls Level::Load directly because two levels must live at once, so the level file and the
// chosen profile are set by hand. A dying level may clear the current slot only while the slot
// still points to itself.
TEST_F(LevelTest, ANewLevelTakesTheCurrentSlotAndKeepsItWhenTheOldOneGoes)
{
    Write("data/levels/test.xml", Pair().Xml());
    CurrentLevelProfile = &CurrentPlayer().GetLevels().GetLevelProfile(1);
    std::unique_ptr<Level> first = Level::Load(partners_.Services());
    std::unique_ptr<Level> second = Level::Load(partners_.Services());
    EXPECT_EQ(Level::Current(), second.get());
    first.reset();
    EXPECT_EQ(Level::Current(), second.get());
    second.reset();
    EXPECT_EQ(Level::Current(), nullptr);
}

// The failed load must also leave the current slot empty, not pointing to a half-made level.
TEST_F(LevelTest, LoadingWithoutAChosenLevelFails)
{
    CurrentLevelProfile = nullptr;
    EXPECT_THROW(Level::Load(partners_.Services()), norv::Gluck);
    EXPECT_EQ(Level::Current(), nullptr);
}

TEST_F(LevelTest, TheManaCheatFillsTheManaWhileTheLevelLives)
{
    Level& level = Start(Pair());
    // Leaves 40 of the starting 100, so the full mana below can only come from the cheat.
    level.AddMana(-60);
    Type("qoltravu");
    EXPECT_EQ(level.GetMana(), 100);
    // A code typed once the level is gone calls nothing of it (the
    // sanitizers would catch a call into the deleted level).
    level_.reset();
    Type("qoltravu");
}

} // namespace
