// Shapes on the playfield: what they are made with, the out-of-field watch
// and the death it leads to, the shakes, the chain search and their end.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/kit/shake_animation.h"
#include "quobble/play/born_shape.h"
#include "quobble/play/links_manager.h"
#include "quobble/play/rock_shape.h"
#include "shape_testing.h"

namespace {

using playfield_testing::PlayfieldFixture;
using playfield_testing::ScaledPlayfieldFixture;
using shape_testing::ShapeTest;

using PlayfieldStage = PlayfieldFixture;

TEST_F(PlayfieldStage, HoldsTheFieldsLayersLabelsWorldAndPictures)
{
    for (const char* layer : {"LinksLayer", "CharactersLayer", "BubblesLayer", "FrozenLayer"})
        EXPECT_EQ(field()->find_node(norv::Atom(layer), false)->get_parent(), field()) << layer;
    for (const char* label : {"WinLabel", "LoseLabel", "BonusLabel"})
        EXPECT_FALSE(find(label)->is_visible()) << label;
    // The bare stage already has three nodes in its world, so a test that counts bodies has to
    // compare with a count taken beforehand.
    EXPECT_EQ(world().GetNodes().size(), 3u);
    EXPECT_EQ(Sizes::Instance().GetScale(), 1.0f);
    auto* link = new norv::lib3d::node::Sprite(norv::Atom("link"), field());
    link->set_atlas_frame(norv::FilesystemString("data/shapes/links.atlas", true), norv::Atom("Green"));
    auto* stone = new norv::lib3d::node::Sprite(norv::Atom("stone"), field());
    stone->set_texture(norv::FilesystemString("data/stones/stone12", true), false);
    // The sizes come from the pictures, so the sprites must be realised before their width and
    // height are read.
    Realise();
    EXPECT_EQ(link->get_width(), 65);
    EXPECT_EQ(link->get_height(), 12);
    EXPECT_EQ(stone->get_width(), 70);
}

// A shape made outside a level reads the default parameters, and is its
// body's owner; the body moves its picture.
TEST_F(ShapeTest, AShapeIsACircleOfItsScaleOwnedByTheShape)
{
    Character* monster = Monster(2, 300, 200);
    EXPECT_EQ(monster->GetRadius(), 35.0f);
    // The owner is an untyped pointer that holds the address of the Shape part. Code that reads it
    // back must cast to Shape first and not straight to a derived class, whose address may differ.
    EXPECT_EQ(monster->GetOwner(), static_cast<void*>(static_cast<Shape*>(monster)));
    EXPECT_EQ(&monster->GetParameters(), &Shape::DefaultParameters());
    EXPECT_EQ(monster->GetShapeName(), norv::Atom("Monster"));
    EXPECT_TRUE(monster->IsYoung());
    // One world unit a second for half a second is 0.5 units, or 15 pixels at 30 to the unit,
    // which takes the picture from 300 to 315. Gravity is off in this fixture, so y stays at 200.
    monster->SetLinearVelocity({1, 0});
    Step(0.5f);
    EXPECT_EQ(monster->GetPicture()->get_position().x, 315.0f);
    EXPECT_EQ(monster->GetPicture()->get_position().y, 200.0f);
}

using ScaledShapeTest = ScaledPlayfieldFixture;

TEST_F(ScaledShapeTest, TheRadiusAndTheManaBarMarginGrowWithTheScale)
{
    // No root node is set: the radius and the field test need the body alone, not a picture.
    auto* monster = new Character(&world(), norv::Atom("Monster"), 0);
    EXPECT_EQ(monster->GetRadius(), 70.0f);
    // 192 steps of 1/64 s make 3 s, the end of a shape's youth. A younger shape would count as
    // inside at both positions.
    Step(1.0f / 64, 192);
    // The field is 1920 x 1280; the mana bar takes 150 at the top.
    monster->SetPosition({960, 1130});
    // The bound belongs to the field: 1280 - 150 = 1130 is still inside, and one pixel more is
    // outside.
    EXPECT_FALSE(monster->IsOutsideFieldIn(0));
    monster->SetPosition({960, 1131});
    EXPECT_TRUE(monster->IsOutsideFieldIn(0));
}

// The field is 960 x 640 in a 1136-wide screen with OffsetX 88: in a window
// that holds the screen the sides widen by 88 each; the mana bar takes 75
// at the top while the level has mana.
TEST_F(ShapeTest, TheFieldTestBoundsAShapeByWaterFloorSidesAndTop)
{
    Character* monster = Monster(0, 480, 300);
    // Ageing comes first because a young shape is never outside, which would turn the true rows
    // below into failures.
    Age();
    // The monster reads this same shared object, so what a row writes here takes effect at the
    // next field test.
    LevelParameters& parameters = Shape::DefaultParameters();
    // The shape's position is compared, not its edge, and a position on a bound is inside. With
    // energy left the top is 640 - 75 = 565; with 0 or less it is the full 640. A window of 1136
    // moves the sides to -88 and 960 + 88 = 1048, while 1135 is one pixel short and leaves them at
    // 0 and 960. Water above the floor becomes the lower bound: at level 100, y 100 is inside and
    // 90 is not.
    const struct {
        float x, y;
        unsigned window;
        int energy;
        float water;
        bool outside;
    } cases[] = {
        {480, 300, 0, 100, -50, false},   {480, 0, 0, 100, -50, false},    {480, -0.5f, 0, 100, -50, true},
        {0, 300, 0, 100, -50, false},     {-0.5f, 300, 0, 100, -50, true}, {960, 300, 0, 100, -50, false},
        {960.5f, 300, 0, 100, -50, true}, {480, 565, 0, 100, -50, false},  {480, 565.5f, 0, 100, -50, true},
        {480, 640, 0, 0, -50, false},     {480, 640.5f, 0, 0, -50, true},  {480, 640, 0, -3, -50, false},
        {480, 100, 0, 100, 100, false},   {480, 90, 0, 100, 100, true},    {-88, 300, 1136, 100, -50, false},
        {-89, 300, 1136, 100, -50, true}, {1048, 300, 1136, 100, -50, false},
        {1049, 300, 1136, 100, -50, true}, {-1, 300, 1135, 100, -50, true}, {961, 300, 1135, 100, -50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") window " << c.window << " energy "
                                        << c.energy << " water " << c.water);
        parameters.level_energy = c.energy;
        *parameters.water_level = c.water;
        // The field test works from the current position, so no step is needed between moving the
        // shape and asking.
        monster->SetPosition({c.x, c.y});
        EXPECT_EQ(monster->IsOutsideFieldIn(c.window), c.outside);
    }
}

TEST_F(ShapeTest, AYoungShapeIsNeverOutside)
{
    Character* monster = Monster(0, -500, 2000);
    *Shape::DefaultParameters().water_level = 5000;
    // 191 steps of 1/64 s are 2.984375 s, one step short of the 3 s at which youth ends.
    Step(1.0f / 64, 191);
    EXPECT_TRUE(monster->IsYoung());
    EXPECT_FALSE(monster->IsOutsideField());
    EXPECT_FALSE(monster->IsOutside());
    // The watch of the step that ends the youth still finds it young.
    Step(1.0f / 64);
    EXPECT_FALSE(monster->IsYoung());
    EXPECT_FALSE(monster->IsOutside());
    // IsOutsideField tests the position at the time of the call, whereas IsOutside returns what
    // the last step's watch recorded. The two therefore disagree until the next step.
    EXPECT_TRUE(monster->IsOutsideField());
    Step(1.0f / 64);
    EXPECT_TRUE(monster->IsOutside());
}

// Above the top margin, out of reach of the walls: outside for exactly the
// limit the shape lives on; the first step past it starts its death.
TEST_F(ShapeTest, AShapeOutsideDiesOnTheFirstStepPastOnePointTwoSeconds)
{
    // Time outside must exceed 1.2 s. One step of 1.2 s lands on the limit and the shape lives; 76
    // steps of 1/64 s make 1.1875 s, and the 77th brings 1.203125 s and death.
    const struct {
        float dt;
        int alive_steps;
    } cases[] = {{1.2f, 1}, {1.0f / 64, 76}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        Character* monster = Monster(1, 480, 300);
        Age();
        monster->SetPosition({480, 600});
        Step(c.dt, c.alive_steps);
        EXPECT_TRUE(monster->IsOutside());
        EXPECT_TRUE(monster->IsShaking());
        EXPECT_LE(monster->GetOutsideTime(), 1.2f);
        EXPECT_FALSE(monster->IsDying());
        Step(1.0f / 64);
        EXPECT_TRUE(monster->IsDying());
        // Each case needs a new monster, since a dying one does not come back and its time outside
        // has been used up.
        delete monster;
    }
}

TEST_F(ShapeTest, TheDeathPlaysOnACopyOfThePictureWhichGoesWhenItEnds)
{
    Character* monster = Monster(1, 480, 300);
    Age();
    monster->SetPosition({480, 600});
    // A single step longer than the 1.2 s limit is enough to start the death.
    world().Step(1.25f);
    ASSERT_TRUE(monster->IsDying());
    norv::lib3d::node::Node* layer = find("CharactersLayer");
    // The layer now holds the monster's own picture and the copy, which was added last. The
    // assertion also guards the back() that follows.
    ASSERT_EQ(layer->get_children().size(), 2u);
    norv::lib3d::node::Node* copy = layer->get_children().back();
    EXPECT_NE(copy, monster->GetPicture());
    EXPECT_NE(player().Find(copy, norv::Atom("dying")), nullptr);
    // A dying shape never dies twice.
    monster->Kill();
    Step(1.0f / 64);
    EXPECT_EQ(layer->get_children().size(), 2u);
    // Takes the shape's own picture with it but leaves the copy, so the death can play on after
    // the shape is gone.
    delete monster;
    EXPECT_EQ(layer->get_children().size(), 1u);
    // Half a second sees the dying animation through to its end, and the copy is removed with it.
    player().Update(0.5f);
    EXPECT_TRUE(layer->get_children().empty());
}

TEST_F(ShapeTest, AShapeBackInsideStopsShakingAndItsTimeStartsAgain)
{
    Character* monster = Monster(3, 480, 300);
    Age();
    monster->SetPosition({480, 600});
    // One second keeps the shape under the 1.2 s limit. Two such stays would exceed it together,
    // so the second one below proves that the count began again from zero.
    Step(1.0f);
    ASSERT_TRUE(monster->IsShaking());
    ASSERT_NE(player().Find(monster->GetPicture(), norv::Atom("shake")), nullptr);
    monster->SetPosition({480, 300});
    // Moving the shape changes no state by itself; the watch in the next step clears the flag, the
    // time and the shake.
    Step(1.0f / 64);
    EXPECT_FALSE(monster->IsOutside());
    EXPECT_FALSE(monster->IsShaking());
    EXPECT_EQ(monster->GetOutsideTime(), 0.0f);
    EXPECT_EQ(player().Find(monster->GetPicture(), norv::Atom("shake")), nullptr);
    monster->SetPosition({480, 600});
    Step(1.0f);
    EXPECT_FALSE(monster->IsDying());
    EXPECT_EQ(monster->GetOutsideTime(), 1.0f);
}

// The largest distance the picture reached from the previous position over
// steps of dt up to the time.
float Reach(Shape& shape, float dt, float time)
{
    // Only the animation player moves on here, not the world, so the previous position stays a
    // fixed centre to measure from. The distance is taken on each axis separately, since the
    // amplitude bounds x and y and not the diagonal. The player is shared, so other running
    // animations advance as well.
    float reach = 0;
    for (float t = 0; t < time; t += dt) {
        AnimationPlayer::Instance().Update(dt);
        const norv::math::Vector3<float> at = shape.GetPicture()->get_position();
        reach = std::max({reach, std::abs(at.x - shape.GetPreviousPosition().x),
                          std::abs(at.y - shape.GetPreviousPosition().y)});
    }
    return reach;
}

TEST_F(ShapeTest, FeedbackShakesLastTheirTimeWithinTheirAmplitude)
{
    const struct {
        bool strong;
        float duration, amplitude;
    } cases[] = {{true, 1.0f, 3.0f}, {false, 1.5f, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strong);
        Character* monster = Monster(0, 480, 300);
        Step(1.0f / 64);
        monster->Shake(c.strong);
        EXPECT_TRUE(monster->IsShaking());
        const BaseAnimation* shake = player().Find(monster->GetPicture(), norv::Atom("shake"));
        // The cast gives null for a missing animation as well as for one of another type, so this
        // covers both before the pointer is used.
        ASSERT_NE(dynamic_cast<const ShakeAnimation*>(shake), nullptr);
        EXPECT_EQ(shake->GetDuration(), c.duration);
        EXPECT_FALSE(shake->IsLooping());
        // Stops 0.02 s short of the end, so that the shake is still running when its state is
        // checked afterwards.
        const float reach = Reach(*monster, 0.01f, c.duration - 0.02f);
        EXPECT_LE(reach, c.amplitude);
        // The lower bound keeps a shake that hardly moves from passing: the strong one must reach
        // beyond 2.4 pixels and the weak one beyond 1.6.
        EXPECT_GT(reach, c.amplitude * 0.8f);
        EXPECT_TRUE(monster->IsShaking());
        // 0.98 s and 0.05 s pass the strong shake's 1 s, and 1.48 s and 0.05 s pass the weak one's
        // 1.5 s.
        player().Update(0.05f);
        EXPECT_FALSE(monster->IsShaking());
        EXPECT_EQ(player().Find(monster->GetPicture(), norv::Atom("shake")), nullptr);
        delete monster;
    }
}

// The strong shake fades out; the weak one swells and fades.
TEST_F(ShapeTest, TheStrongShakeFallsAndTheWeakOneSwells)
{
    Character* strong = Monster(0, 300, 300);
    Character* weak = Monster(0, 600, 300);
    Step(1.0f / 64);
    strong->Shake(true);
    weak->Shake(false);
    // A start and 0.1 s: the strong one at 0.9 of 3, the weak at sin(0.2) of 2.
    player().Update(0.0f);
    player().Update(0.1f);
    // Measures like Reach, by the larger axis, but leaves the player where it is so that both
    // shakes are compared at the same moment.
    const auto off = [](Shape& shape) {
        const norv::math::Vector3<float> at = shape.GetPicture()->get_position();
        return std::max(std::abs(at.x - shape.GetPreviousPosition().x),
                        std::abs(at.y - shape.GetPreviousPosition().y));
    };
    // The limits are 3 * (1 - 0.1) = 2.7 and 2 * sin(0.209), about 0.42. They are upper bounds on
    // the offset, with a little room for float rounding.
    EXPECT_LE(off(*strong), 2.7f + 1e-4f);
    EXPECT_LE(off(*weak), 2 * std::sin(3.1415f * 0.1f / 1.5f) + 1e-4f);
    EXPECT_EQ(strong->GetShakePosition().x, strong->GetPicture()->get_position().x);
}

TEST_F(ShapeTest, TheWarningShakeLoopsAndAFeedbackShakeWaitsForItsEnd)
{
    Character* monster = Monster(0, 480, 300);
    Step(1.0f / 64);
    // SetShaking starts the endless warning, in contrast to Shake, whose animation ends by itself.
    monster->SetShaking(true);
    const BaseAnimation* warning = player().Find(monster->GetPicture(), norv::Atom("shake"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->IsLooping());
    EXPECT_EQ(warning->GetDuration(), 1.0f);
    // While the warning runs, both requests are dropped: the player keeps the very same animation,
    // and stopping the warning below leaves no shake behind. A feedback shake has to be asked for
    // again afterwards.
    monster->Shake(true);
    monster->Shake(false);
    EXPECT_EQ(player().Find(monster->GetPicture(), norv::Atom("shake")), warning);
    // Three seconds run through the one-second loop about three times, so the amplitude is checked
    // across the restarts too.
    EXPECT_LE(Reach(*monster, 0.05f, 3.0f), 3.0f);
    EXPECT_EQ(player().Find(monster->GetPicture(), norv::Atom("shake")), warning);
    monster->SetShaking(false);
    EXPECT_EQ(player().Find(monster->GetPicture(), norv::Atom("shake")), nullptr);
    monster->Shake(true);
    EXPECT_NE(player().Find(monster->GetPicture(), norv::Atom("shake")), nullptr);
}

// Adds a links manager, started on the fixture's world and field, and shapes with one-letter
// names, so that a chain can be compared as a short string.
class ChainTest : public ShapeTest {
protected:
    ChainTest() { links.Start(&world(), field()); }

    // The shapes' chain as their names.
    static std::string Names(const std::vector<Shape*>& chain)
    {
        // Names are joined in chain order without a separator, so the string checks the members
        // and their order together.
        std::string names;
        for (const Shape* shape : chain) {
            const norv::String& name = shape->GetShapeName().get_name();
            names.append(name.begin(), name.end());
        }
        return names;
    }
    Character* Named(const char* name, int colour, float x)
    {
        // The tests place these shapes 100 pixels apart at one height, more than the 70 of two
        // radii, so they do not touch.
        return Place(new Character(&world(), norv::Atom(name), colour), x, 300);
    }

    // As a member of the derived class it is destroyed before the fixture beneath it, while that
    // part still stands.
    LinksManager links;
};

TEST_F(ChainTest, AChainIsTheLinkedMonstersOfTheColourDepthFirstInLinkOrder)
{
    Character* a = Named("A", 0, 100);
    Character* b = Named("B", 0, 200);
    Character* c = Named("C", 0, 300);
    Character* d = Named("D", 0, 400);
    Character* blue = Named("b", 2, 500);
    Character* far = Named("F", 0, 600);
    EXPECT_EQ(Names(a->GetChain()), "A");
    links.Link(a, b);
    links.Link(a, c);
    links.Link(d, b);
    links.Link(blue, a);
    links.Link(blue, far);
    // From A the search takes B first, as the earliest link, and goes on to B's neighbour D before
    // it returns for C. The link made as (d, b) is followed from b as well, so the order of the
    // arguments does not matter. The blue monster is linked but has another colour and is skipped.
    EXPECT_EQ(Names(a->GetChain()), "ABDC");
    EXPECT_EQ(Names(b->GetChain()), "BACD");
    // Both neighbours of the blue one have colour 0, so its chain is itself alone; it does not
    // join A with F either.
    EXPECT_EQ(Names(blue->GetChain()), "b");
    EXPECT_EQ(Names(far->GetChain()), "F");
}

TEST_F(ChainTest, AChainRunsThroughStarredMonstersButNotThroughRocks)
{
    Character* a = Named("A", 1, 100);
    auto* starred = Place(new BornShape(&world(), norv::Atom("S"), 1), 200, 300);
    auto* rock = Place(new RockShape(&world(), norv::Atom("R")), 300, 300);
    // Same colour as A, so the rock between them is the one thing that keeps it out of the chain.
    Character* beyond = Named("Z", 1, 400);
    links.Link(a, rock);
    links.Link(rock, beyond);
    EXPECT_EQ(a->FindStarredInChain(), nullptr);
    links.Link(starred, a);
    EXPECT_EQ(Names(a->GetChain()), "AS");
    EXPECT_EQ(a->FindStarredInChain(), starred);
    // The search includes the shape it starts from, so a starred monster finds itself.
    EXPECT_EQ(starred->FindStarredInChain(), starred);
    EXPECT_EQ(Names(rock->GetChain()), "R");
    EXPECT_EQ(beyond->FindStarredInChain(), nullptr);
}

TEST_F(ChainTest, ShapesLinkOnceAndADeathTakesTheLinks)
{
    Character* a = Named("A", 0, 100);
    Character* b = Named("B", 0, 200);
    EXPECT_TRUE(a->CanLinkWith(*b));
    links.Link(a, b);
    EXPECT_FALSE(a->CanLinkWith(*b));
    EXPECT_FALSE(b->CanLinkWith(*a));
    // The links go at once with the call, without waiting for a step, and the neighbour's list is
    // emptied too.
    a->Kill();
    EXPECT_TRUE(a->IsDying());
    EXPECT_EQ(links.GetLinkCount(), 0u);
    EXPECT_TRUE(links.GetNeighbours(b).empty());
}

TEST_F(ShapeTest, APictureLeavesWithItsShapeAndItsAnimationsAreFinished)
{
    Character* monster = Monster(0, 480, 300);
    Step(1.0f / 64);
    monster->Shake(true);
    // Kept as a key for the lookup after the shape has deleted the picture; the test must not
    // dereference it from then on.
    norv::lib3d::node::Node* picture = monster->GetPicture();
    delete monster;
    EXPECT_TRUE(find("CharactersLayer")->get_children().empty());
    EXPECT_EQ(player().Find(picture, norv::Atom("shake")), nullptr);
    // An animation left in the player would now work on a deleted picture.
    player().Update(0.1f);
}

// A scene that goes first takes the pictures; the shapes then leave their
// entries and delete nothing more.
TEST_F(ShapeTest, AShapeOutlivingItsSceneDeletesNoPicture)
{
    Character* monster = Monster(0, 480, 300);
    Step(1.0f / 64);
    monster->Shake(false);
    norv::lib3d::node::Node* picture = monster->GetPicture();
    // Deletes the picture from under the shape, whose pointer must become null; the step and the
    // deletion that follow run without one.
    root().delete_children();
    EXPECT_EQ(monster->GetSceneNode(), nullptr);
    Step(1.0f / 64);
    delete monster;
    EXPECT_EQ(player().Find(picture, norv::Atom("shake")), nullptr);
}

TEST_F(ShapeTest, AMissingLayerFailsNamingIt)
{
    norv::lib3d::node::Node bare(norv::Atom("bare"), nullptr);
    auto* monster = new Character(&world(), norv::Atom("Monster"), 0);
    // Caught by hand because the text is compared as well: the message has to name the layer that
    // was looked for.
    try {
        monster->SetRootNode(&bare);
        ADD_FAILURE() << "no failure";
    } catch (const norv::Gluck& gluck) {
        const norv::String& what = gluck.get_what();
        EXPECT_EQ(std::string(what.begin(), what.end()), "Node \"CharactersLayer\" not found");
    }
}

TEST_F(ShapeTest, AMergeTargetThatDiesIsForgotten)
{
    Character* monster = Monster(0, 480, 300);
    auto* target = new norv::lib3d::node::Node(norv::Atom("target"), field());
    monster->SetMergeTarget(target, {1, 2, 3});
    EXPECT_EQ(monster->GetMergeTarget(), target);
    EXPECT_EQ(monster->GetMergeOffset().z, 3.0f);
    delete target;
    // The shape notices the deletion of its target and returns null instead of a dangling pointer.
    EXPECT_EQ(monster->GetMergeTarget(), nullptr);
}

} // namespace
