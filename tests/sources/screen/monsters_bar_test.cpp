/*
 * Checks the row of slots on the hud that takes in starred monsters: how many slots a goal gives,
 * where they sit and how a collected monster's picture flies into the next one. Some tests only
 * build a hud from parameters and read its icons; others play a small level, tap known field
 * points and follow the picture, which becomes a child of its slot. The picture exists only after
 * the collection and rests only after its flight, so a tap, the lookup and a Run follow each other
 * in that order. The last test lays the slots out on the bar cut from the game's own scene.
 */
#include "quobble/screen/monsters_bar.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "norv/lib3d/node/emitter.h"
#include "norv/lib3d/node/factory.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/born_shape.h"

namespace {

using namespace hud_testing;
using level_testing::Monster;
using level_testing::Starred;
using Vector3 = norv::math::Vector3<float>;

class MonstersBarTest : public HudFixture {
protected:
    Sprite& placeholder() { return Find<Sprite>("Placeholder"); }
    // The monster picture flown into the icon, or null.
    static Node* Flown(const Sprite& icon)
    {
        // The last child is the newest picture, which counts on a slot holding nothing of its own
        // before a monster arrives.
        return icon.get_children().empty() ? nullptr : icon.get_children().back();
    }
    // The starred monster nearest a field point (links may pull a little).
    BornShape& StarredAt(float x, float y) const
    {
        BornShape* nearest = nullptr;
        // This start value is never compared: the null test below lets the first starred shape in
        // at any distance, and with 0 alone no shape could ever be nearer.
        float best = 0;
        for (Shape* shape : level_->GetShapes()) {
            // Shapes of other kinds give null here and are passed over, so a plain monster right
            // on the point does not hide a starred one further away. Of two starred ones equally
            // far, the first in the level's list stays.
            auto* starred = dynamic_cast<BornShape*>(shape);
            const float distance = std::hypot(shape->GetPixelPosition().x - x, shape->GetPixelPosition().y - y);
            if (starred != nullptr && (nearest == nullptr || distance < best)) {
                nearest = starred;
                best = distance;
            }
        }
        // Throwing lets the callers use the reference without a check, and a level set up wrongly
        // fails with this text.
        if (nearest == nullptr)
            throw std::logic_error("no starred monster");
        return *nearest;
    }
};

TEST_F(MonstersBarTest, WithoutAStarGoalTheBarIsHiddenAndNeverCounts)
{
    Level& level = Play(Still({Starred(300, 300, 0), Monster(380, 300, 0)}, 100, 0));
    Frame();
    MonstersBar& bar = hud().GetMonstersBar();
    EXPECT_FALSE(bar.IsEnabled());
    EXPECT_FALSE(Find("MonstersBar").is_visible());
    EXPECT_TRUE(bar.GetIcons().empty());
    level.Tap(300, 300);
    // Proves that the tap did collect the pair, so that the zero counts below cannot come from a
    // tap that missed.
    ASSERT_EQ(partners_.Lines("collect").size(), 1u);
    // The bar is also told directly, which shows that it ignores the monster by itself, whatever
    // the level passes on to it without a goal.
    bar.OnMonsterCollected(*level.GetShapes().front());
    EXPECT_EQ(hud().GetCollectedMonsters(), 0);
    EXPECT_TRUE(bar.GetCollectedColours().empty());
    EXPECT_TRUE(placeholder().get_children().empty());
}

TEST_F(MonstersBarTest, TheIconsSitAlongTheCurveFromThePlaceholderScaledAndTurned)
{
    struct Icon {
        float x;
        float y;
    };
    struct Case {
        int goal;
        float scale;
        // Offsets from the placeholder at scale 1.
        std::vector<Icon> icons;
    };
    // One icon: 0 / 0 is not a number, so the curve's end less 15 normals;
    // two: the start less 15 normals and the end plus 10, y flipped.
    const Case cases[] = {
        {1, 1, {{380.878f, -42.289f}}},
        {2, 1, {{34.530f, -39.380f}, {364.415f, -23.474f}}},
        {2, 2, {{34.530f, -39.380f}, {364.415f, -23.474f}}},
    };
    // The slots' offsets grow with the screen: at scale 2 the first of two icons is expected at 2
    // x 34.530 = 69.06 and 2 x -39.380 = -78.76 from the placeholder. The scaled case has to stay
    // last, because nothing in the loop takes its size file away again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.goal) + " at scale " + std::to_string(c.scale));
        if (c.scale != 1) {
            // Both the screen and the field are given at twice their usual size, 2272 being 2 x
            // 1136. The file has to be in place before the reset, and the reset before the new
            // scene, or the hud would be laid out with the old sizes.
            Write("data/sizes.xml", "<Sizes><GameScreen Width='2272' Height='1280'/>"
                                    "<GameField Width='1920' Height='1280' OffsetX='176'/></Sizes>");
            Sizes::Reset();
        }
        NewScene();
        // Must be read before the hud is made: the placeholder itself becomes icon 0 and is moved
        // to its slot, so afterwards this would be the slot's place and not the origin.
        const Vector3 origin = placeholder().get_position();
        const MonstersBar& bar = MakeHud(Parameters(100, c.goal)).GetMonstersBar();
        EXPECT_TRUE(bar.IsEnabled());
        EXPECT_TRUE(Find("MonstersBar").is_visible());
        // Stops the test on a wrong count, since the loop below uses the index for both lists.
        ASSERT_EQ(bar.GetIcons().size(), c.icons.size());
        EXPECT_EQ(bar.GetIcons()[0], &placeholder());
        for (std::size_t i = 0; i < c.icons.size(); ++i) {
            SCOPED_TRACE(i);
            Sprite& icon = *bar.GetIcons()[i];
            EXPECT_EQ(icon.get_parent(), &Find("MonstersBar"));
            EXPECT_TRUE(icon.get_filter_texture());
            ExpectNear(icon.get_position(),
                       {origin.x + c.icons[i].x * c.scale, origin.y + c.icons[i].y * c.scale, origin.z}, 1e-3f);
        }
    }
}

TEST_F(MonstersBarTest, IconIIsTurnedIRadians)
{
    const MonstersBar& bar = MakeHud(Parameters(100, 7)).GetMonstersBar();
    ASSERT_EQ(bar.GetIcons().size(), 7u);
    for (int i = 0; i < 7; ++i)
        ExpectNear(bar.GetIcons()[i]->get_rotation(), {0, 0, static_cast<float>(i)}, 0);
    // The placeholder's copies are the bar's children beside it.
    EXPECT_EQ(Find("MonstersBar").get_children().size(), 7u);
}

TEST_F(MonstersBarTest, ACollectedStarredMonsterFliesIntoTheNextSlotWithATrail)
{
    // Two pairs, each of one starred and one plain monster of the same colour, against a goal of
    // 3: two taps fill slots 0 and 1 and leave the last one free.
    Level& level = Play(Still({Starred(300, 300, 0), Monster(380, 300, 0), Starred(300, 150, 1),
                               Monster(380, 150, 1)},
                              100, 3));
    Frame();
    MonstersBar& bar = hud().GetMonstersBar();
    struct Step {
        float x;
        float y;
        int slot;
        std::vector<int> colours;
    };
    const Step steps[] = {{300, 300, 0, {0}}, {300, 150, 1, {0, 1}}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.slot);
        // Taken before the tap, because the tap collects the monster and the flight has to begin
        // exactly where its picture stood.
        const Vector3 from = StarredAt(step.x, step.y).GetPicture()->get_world_position();
        level.Tap(step.x, step.y);
        EXPECT_EQ(hud().GetCollectedMonsters(), step.slot + 1);
        EXPECT_EQ(bar.GetCollectedColours(), step.colours);
        Sprite& icon = *bar.GetIcons()[step.slot];
        Node* flown = Flown(icon);
        ASSERT_NE(flown, nullptr);
        EXPECT_FALSE(flown->get_ignore_parent());
        // The picture already hangs below its slot but must not jump on screen. For the second
        // slot, turned 1 radian, that holds only if the start is converted into the slot's own
        // frame; only the depth changes at once, to 0.1 below the slot's.
        ExpectNear(flown->get_world_position(), {from.x, from.y, icon.get_world_z() - 0.1f}, 1e-3f);
        EXPECT_TRUE(Running(flown, "move"));
        const BaseAnimation* look = player().Find(flown, norv::Atom("atlasAnimation"));
        ASSERT_NE(look, nullptr);
        // The look has to loop because it goes on after the flight, as the checks at the end of
        // the step show.
        EXPECT_TRUE(look->IsLooping());
        // The trail, running, in front of the monster.
        Node* trail = flown->find_node(norv::Atom("MonsterTrail"), false);
        ASSERT_NE(trail, nullptr);
        ExpectNear(trail->get_world_position(), flown->get_world_position() + Vector3{0, 0, 1}, 1e-3f);
        auto* emitter = dynamic_cast<norv::lib3d::node::Emitter*>(trail->find_node(norv::Atom("Monster Trail"), false));
        ASSERT_NE(emitter, nullptr);
        EXPECT_FALSE(emitter->is_paused());
        // A second into the slot, just in front of it.
        Run(64);
        // Local coordinates: resting at 0, 0 means centred on the slot, whatever the slot's place
        // and turn.
        ExpectNear(flown->get_position(), {0, 0, -0.1f});
        // By the end of another second the flight has left the player, while the looping look is
        // still in it.
        Run(64);
        EXPECT_FALSE(Running(flown, "move"));
        EXPECT_TRUE(Running(flown, "atlasAnimation"));
    }
    EXPECT_EQ(Flown(*bar.GetIcons()[2]), nullptr);
}

TEST_F(MonstersBarTest, AMonsterNearTheScreensRightOrTopEdgeIsPulledBackInside)
{
    // The screen is 1136 x 640; a flown monster is 80 x 80, of which 0.4
    // may reach past its slot. The first slot lies at the placeholder plus
    // (34.530, -39.380), the placeholder at the bar plus (-200, 20).
    struct Case {
        const char* name;
        float bar_x;
        float bar_y;
        Vector3 target;
    };
    // The slot's centre plus 0.4 x 80 = 32 is held against the screen. Inside: x is 720 - 200 +
    // 34.53 = 554.53 and y is 590 + 20 - 39.38 = 570.62, so 586.53 and 602.62 both fit. Right:
    // 1300 - 200 + 34.53 = 1134.53 reaches 1166.53, so the picture rests 30.53 to the left. Top:
    // 650 + 20 - 39.38 = 630.62 reaches 662.62, so it rests 22.62 lower. The first slot is turned
    // 0 radians, so these screen distances are also its local ones.
    const Case cases[] = {
        {"inside", 720, 590, {0, 0, -0.1f}},
        {"right", 1300, 300, {-(1134.53f + 32 - 1136), 0, -0.1f}},
        {"top", 720, 650, {0, -(630.62f + 32 - 640), -0.1f}},
        {"both", 1300, 650, {-(1134.53f + 32 - 1136), -(630.62f + 32 - 640), -0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        Find("MonstersBar").set_position({c.bar_x, c.bar_y, 2});
        Level& level = Play(Still({Starred(300, 300, 0), Monster(380, 300, 0)}, 100, 2));
        Realise();
        Frame();
        level.Tap(300, 300);
        Node* flown = Flown(*hud().GetMonstersBar().GetIcons()[0]);
        ASSERT_NE(flown, nullptr);
        Run(64);
        ExpectNear(flown->get_position(), c.target, 1e-3f);
    }
}

TEST_F(MonstersBarTest, TheOverhangIsTakenBackInTheTurnedSlotsFrame)
{
    // The second slot, turned 1 radian, sticks out 20 past the right edge:
    // placeholder x + 364.415 + 32 = 1156.
    Find("MonstersBar").set_position({959.585f, 300, 2});
    // The bar's x of 959.585 puts the placeholder at 759.585 and the second slot at 1124. With the
    // 32 that may overhang, this is the 1156 that exceeds the width of 1136 by 20.
    Level& level = Play(Still({Starred(300, 300, 0), Monster(380, 300, 0), Starred(300, 150, 1),
                               Monster(380, 150, 1)},
                              100, 2));
    Realise();
    Frame();
    // This tap only uses up the first slot, so that the second monster lands in the turned one.
    level.Tap(300, 300);
    level.Tap(300, 150);
    Node* flown = Flown(*hud().GetMonstersBar().GetIcons()[1]);
    ASSERT_NE(flown, nullptr);
    Run(64);
    // (-20, 0) on screen is (-20 cos 1, 20 sin 1) in the slot's frame.
    ExpectNear(flown->get_position(), {-20 * std::cos(1.0f), 20 * std::sin(1.0f), -0.1f}, 1e-3f);
    // Which on screen is 20 to the left of the slot.
    const Vector3 slot = hud().GetMonstersBar().GetIcons()[1]->get_world_position();
    // The local offset is about (-10.81, 16.83). Turning it by 1 radian gives x = -10.81 x 0.540 -
    // 16.83 x 0.841 = -20 and y = -10.81 x 0.841 + 16.83 x 0.540 = 0, so the picture moves
    // straight left and not along the slot's slanted axis.
    ExpectNear(flown->get_world_position(), slot + Vector3{-20, 0, -0.1f}, 1e-3f);
}

TEST_F(MonstersBarTest, AMonsterCollectedWithEverySlotTakenIsIgnored)
{
    Level& level = Play(Still({Starred(300, 300, 0), Starred(600, 450, 2)}, 100, 2));
    MonstersBar& bar = hud().GetMonstersBar();
    BornShape& red = StarredAt(300, 300);
    BornShape& blue = StarredAt(600, 450);
    // The same monster reported twice takes two slots: the bar counts calls and does not look for
    // duplicates. That fills a goal of 2 without a single tap.
    bar.OnMonsterCollected(red);
    bar.OnMonsterCollected(red);
    // Counted after both slots are full, so that any node made for the refused monster would show
    // as a difference.
    const std::size_t nodes = Find("MonstersBar").get_children().size();
    bar.OnMonsterCollected(blue);
    EXPECT_EQ(bar.GetCollected(), 2);
    EXPECT_EQ(bar.GetCollectedColours(), (std::vector<int>{0, 0}));
    EXPECT_EQ(Find("MonstersBar").get_children().size(), nodes);
    for (Sprite* icon : bar.GetIcons())
        EXPECT_EQ(icon->get_children().size(), 1u);
    // No monster was tapped, so the level's answer here follows from the two calls made to the
    // bar.
    EXPECT_TRUE(level.IsStarGoalReached());
    // There is nothing to expect afterwards: this plays both flights to their end, although the
    // monster they started from was never taken off the field.
    Run(3 * 64);
}

TEST_F(MonstersBarTest, TheTrailSceneNeedsItsEmitterDirectlyBelowMonsterTrail)
{
    struct Case {
        const char* name;
        // Empty: no file.
        const char* scene;
        const char* where;
        const char* what;
    };
    const char* const bar = "MonstersBar::MonstersBar";
    const char* const missing = "Node \"Monster Trail\" not found";
    const char* const system = "<ParticleSystem MaxParticles='8' EmissionCount='1' Texture='data/game/slot'/>";
    // The cases keep bare pointers into these strings, so the strings have to be named locals that
    // live as long as the table. Here the emitter sits one node too deep, below Inner.
    const std::string deeper = std::string("<Scene><Node Name='MonsterTrail'><Node Name='Inner'>"
                                           "<ParticlesEmitter Name='Monster Trail'>") +
                               system + "</ParticlesEmitter></Node></Node></Scene>";
    // The name and place are right but the node is no emitter; this is reported as not found as
    // well, so the type counts as much as the name.
    const std::string plain = "<Scene><Node Name='MonsterTrail'><Node Name='Monster Trail'/></Node></Scene>";
    const std::string alone =
        std::string("<Scene><ParticlesEmitter Name='Monster Trail'>") + system + "</ParticlesEmitter></Scene>";
    const std::string renamed = std::string("<Scene><Node Name='MonsterTrail'><ParticlesEmitter Name='Trail'>") +
                                system + "</ParticlesEmitter></Node></Scene>";
    const Case cases[] = {
        {"emitter deeper", deeper.c_str(), bar, missing},
        {"plain node", plain.c_str(), bar, missing},
        {"no MonsterTrail", alone.c_str(), bar, missing},
        {"emitter renamed", renamed.c_str(), bar, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("data/monsters/trail.scene", c.scene);
        NewScene();
        try {
            // The throw has to come from making the hud, not from the first collected monster, so
            // a bad trail scene shows before play. Reaching the next line fails the test, and an
            // exception of another type passes the handler and is reported by the test framework.
            MakeHud(Parameters(100, 1));
            ADD_FAILURE() << "made";
        } catch (const norv::GluckBadResource& gluck) {
            EXPECT_EQ(gluck.get_where(), c.where);
            EXPECT_EQ(gluck.get_what(), c.what);
            EXPECT_EQ(gluck.get_resource().get_text(), "data/monsters/trail.scene");
        }
    }
    // A file that is no scene: the scene's loader names it. Without a star
    // goal it is never read.
    Write("data/monsters/trail.scene", "not a scene");
    NewScene();
    try {
        MakeHud(Parameters(100, 1));
        ADD_FAILURE() << "made";
    } catch (const norv::GluckBadResource& gluck) {
        // Only the resource is compared, because place and text belong to the scene's loader and
        // not to the bar.
        EXPECT_EQ(gluck.get_resource().get_text(), "data/monsters/trail.scene");
    }
    NewScene();
    // The same unreadable file is still in place, so not throwing means that the bar without a
    // goal did not open it.
    EXPECT_NO_THROW(MakeHud(Parameters(100, 0)));
}

// The game's own bar (its block of the game's scene, on the fixture's
// pictures): for every goal from 1 to 12 each slot's centre lies on the bar,
// and no slot reaches past the window's top.
TEST_F(MonstersBarTest, OnTheGamesOwnBarEverySlotLiesOnTheBarForGoalsOneToTwelve)
{
    std::ifstream file(QUOBBLE_GAME_SCENE);
    const std::string scene((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t from = scene.find("<Sprite Name=\"MonstersBar\"");
    // If the bar's opening tag is not found, from is npos, this search gives npos too, and the one
    // assertion below covers both. The first closing tag ends the cut, so the block is whole only
    // while no sprite inside the bar has a closing tag of its own.
    const std::size_t to = scene.find("</Sprite>", from);
    ASSERT_NE(to, std::string::npos);
    // The 9 is the length of the closing tag, which has to be part of the cut.
    Write("data/game/bar.scene", "<Scene><Node Name=\"Hud\" Position=\"0 0 1.5\">" +
                                     scene.substr(from, to + 9 - from) + "</Node></Scene>");
    const float top = Sizes::Instance().GetGameScreenHeight();
    for (int goal = 1; goal <= 12; ++goal) {
        SCOPED_TRACE(goal);
        // A new copy of the scene for each goal, since a bar adds its slots to the nodes it is
        // given. Declared before the bar, it is also destroyed after it.
        const std::unique_ptr<Node> hud(norv::lib3d::node::create_from_resource(
            norv::Atom("bar"), &root(), norv::FilesystemString("data/game/bar.scene", true)));
        const LevelParameters parameters = Parameters(100, goal);
        const MonstersBar bar(hud.get(), parameters);
        auto& plate = dynamic_cast<Sprite&>(*hud->find_node(norv::Atom("MonstersBar"), true));
        const Vector3 middle = plate.get_world_position();
        const float half_width = static_cast<float>(plate.get_width()) / 2;
        const float half_height = static_cast<float>(plate.get_height()) / 2;
        ASSERT_EQ(bar.GetIcons().size(), static_cast<std::size_t>(goal));
        for (Sprite* icon : bar.GetIcons()) {
            const Vector3 at = icon->get_world_position();
            // Only the slot's centre has to lie on the plate, so a picture may stick out at the
            // sides; at the window's top the whole upper half is counted.
            EXPECT_LE(std::abs(at.x - middle.x), half_width) << at.x;
            EXPECT_LE(std::abs(at.y - middle.y), half_height) << at.y;
            EXPECT_LE(at.y + static_cast<float>(icon->get_height()) / 2, top) << at.y;
        }
    }
}

} // namespace
