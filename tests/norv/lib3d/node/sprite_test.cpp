// Sprites loaded from scene files and drawn on the headless device: anchor,
// mirror, fragment, tiling and atlas frames, and the record they hand on.

#include "norv/lib3d/node/sprite.h"

#include <cmath>

#include <gtest/gtest.h>

#include "flat_stage.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/bounds_query.h"

namespace norv::lib3d::node {
namespace {

using testing_support::Files;
using testing_support::FlatStage;
using testing_support::quadrants;
using testing_support::rgb;

// Loads one sprite at a time from scene text, draws it and compares single pixels with the
// picture's four colours, or compares the sprite's record with computed corners and texture
// coordinates. The picture is 16 x 16 with red at the lower left, green at the lower right, blue
// at the upper left and white at the upper right, so one pixel tells which part of it lands where.
// Attribute changes take effect at the next draw() or fill(), so the tests call one of them
// between a change and the check of its result.
const std::uint32_t red = 0xff0000;
const std::uint32_t green = 0x00ff00;
const std::uint32_t blue = 0x0000ff;
const std::uint32_t white = 0xffffff;
const std::uint32_t black = 0x000000;

class SpriteTest : public FlatStage {
protected:
    Sprite& sprite(const std::string& attributes, Files files = {{"pic.bmp", quadrants()}})
    {
        Node* scene = load("<Sprite Name=\"s\" " + attributes + "/>", files);
        Sprite* found = node_cast<Sprite>(scene->find_node(Atom("s"), true));
        // ASSERT_NE returns from a void function, so a helper that returns a reference has to use
        // EXPECT_NE.
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

TEST_F(SpriteTest, CentredByDefaultTakesThePicturesSize)
{
    Sprite& s = sprite("Src=\"pic\"");
    draw();
    EXPECT_EQ(s.get_width(), 16);
    EXPECT_EQ(s.get_height(), 16);
    EXPECT_EQ(at(-8, -8), rgb(red));
    EXPECT_EQ(at(7, -8), rgb(green));
    EXPECT_EQ(at(-8, 7), rgb(blue));
    EXPECT_EQ(at(7, 7), rgb(white));
    // Sixteen units centred on 0 cover -8 to 7, which makes -9 and 8 the first units outside.
    EXPECT_EQ(at(-9, 0), rgb(black));
    EXPECT_EQ(at(8, 0), rgb(black));
    EXPECT_FALSE(s.get_record().filter);
}

TEST_F(SpriteTest, AnchorPutsThatPointOnTheOrigin)
{
    sprite("Src=\"pic\" Anchor=\"0 0\" Position=\"-20 -20 0\"");
    draw();
    // With the anchor at the left-bottom corner the sprite grows right and up from its position:
    // -20 to -5 on both axes.
    EXPECT_EQ(at(-20, -20), rgb(red));
    EXPECT_EQ(at(-5, -5), rgb(white));
    EXPECT_EQ(at(-21, -20), rgb(black));
    EXPECT_EQ(at(-4, -4), rgb(black));
}

TEST_F(SpriteTest, AMirroredSpriteKeepsItsWindingAndShowsThePictureMirrored)
{
    Sprite& s = sprite("Src=\"pic\" Scale=\"-1 1 1\"");
    draw();
    // The picture's right half now lies on the left, so green and white show where red and blue
    // were.
    EXPECT_EQ(at(-8, -8), rgb(green));
    EXPECT_EQ(at(7, -8), rgb(red));
    EXPECT_EQ(at(-8, 7), rgb(white));
    // Left-bottom on screen is the mirrored right-bottom: slots 1 and 2 swap.
    EXPECT_FLOAT_EQ(s.get_record().corners[1].x, 32 - 8);
    EXPECT_FLOAT_EQ(s.get_record().corners[1].y, 24 - 8);
    EXPECT_FLOAT_EQ(s.get_record().corners[2].x, 32 + 8);
    EXPECT_FLOAT_EQ(s.get_record().corners[2].y, 24 + 8);
}

TEST_F(SpriteTest, ARelativeFragmentShowsTheRightHalfWhereItSits)
{
    // The fragment cuts the sprite down and does not stretch what is left: the right half stays at
    // 0 to 7 and the left half of the area remains black.
    sprite("Src=\"pic\" Fragment=\"0.5 0 0.5 1\"");
    draw();
    EXPECT_EQ(at(-8, -8), rgb(black));
    EXPECT_EQ(at(0, -8), rgb(green));
    EXPECT_EQ(at(7, 7), rgb(white));
}

// An absolute fragment counts in the sprite's units: x in its width, y in
// its height, so the upper half of a 64 x 32 sprite is the picture's upper
// half.
TEST_F(SpriteTest, AnAbsoluteFragmentCountsInTheSpritesUnits)
{
    const struct {
        const char* attributes;
        math::Vector2<float> first, last; // texture coordinates of corners 0 and 3
        math::Vector2<float> corner;      // corner 3 in the window
        int x, y;                         // a unit it covers
        std::uint32_t colour;
        int out_x, out_y; // one beside it
    } cases[] = {
        {"Width=\"64\" Height=\"64\" Fragment=\"0 0 16 16\" Position=\"-20 -20 0\"", {0, 0}, {0.25f, 0.25f},
         {32 - 4, 24 - 4}, -20, -20, red, -4, -20},
        {"Width=\"64\" Height=\"32\" Fragment=\"0 16 32 16\" Position=\"-20 -10 0\"", {0, 0.5f}, {0.5f, 1},
         {32 + 12, 24 + 22}, -18, 8, blue, -18, 4},
    };
    // In the first case 16 of 64 units give 0.25 of the picture, and the sprite starts at window
    // (12, 4), so corner 3 lies at (28, 20). In the second, 16 of 32 units in height give v 0.5 to
    // 1; the sprite starts at (12, 14), so corner 3 lies at (44, 46).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // load() adds to the root, so the sprite of the previous case would still be drawn beside
        // this one.
        root.delete_children();
        Sprite& s = sprite("Src=\"pic\" Anchor=\"0 0\" AbsoluteFragment=\"1\" " + std::string(c.attributes));
        draw();
        const RenderSprite& record = s.get_record();
        EXPECT_FLOAT_EQ(record.texture_coordinates[0].x, c.first.x);
        EXPECT_FLOAT_EQ(record.texture_coordinates[0].y, c.first.y);
        EXPECT_FLOAT_EQ(record.texture_coordinates[3].x, c.last.x);
        EXPECT_FLOAT_EQ(record.texture_coordinates[3].y, c.last.y);
        EXPECT_FLOAT_EQ(record.corners[3].x, c.corner.x);
        EXPECT_FLOAT_EQ(record.corners[3].y, c.corner.y);
        EXPECT_EQ(at(c.x, c.y), rgb(c.colour));
        EXPECT_EQ(at(c.out_x, c.out_y), rgb(black));
    }
}

TEST_F(SpriteTest, TileRepeatsAWrappedPicture)
{
    // Two tiles over 32 units make each picture 16 wide, so the colour changes every 8 units.
    sprite("Src=\"pic\" Wrap=\"1\" Tile=\"2 1\" Width=\"32\" Height=\"16\"");
    draw();
    // Two pictures across: red, green, red, green along the bottom.
    EXPECT_EQ(at(-16, -8), rgb(red));
    EXPECT_EQ(at(-8, -8), rgb(green));
    EXPECT_EQ(at(0, -8), rgb(red));
    EXPECT_EQ(at(15, -8), rgb(green));
}

// Splits the 16 x 16 sheet into two frames of 8 x 16. Index 0 is the left one, red below blue, and
// index 1 the right one, green below white.
const char* const sheet_atlas = "<Atlas TextureSrc=\"sheet\">"
                                "<Frame Name=\"left\" Rect=\"0 0 8 16\"/>"
                                "<Frame Name=\"right\" Rect=\"8 0 8 16\"/>"
                                "</Atlas>";

TEST_F(SpriteTest, AtlasFramesByNameAndByIndex)
{
    Sprite& s = sprite("Atlas=\"a.atlas\" Frame=\"right\"", {{"sheet.bmp", quadrants()}, {"a.atlas", sheet_atlas}});
    draw();
    // The size comes from the frame, 8 wide, and not from the sheet's 16, so the sprite covers -4
    // to 3.
    EXPECT_EQ(s.get_width(), 8);
    EXPECT_EQ(at(-4, -8), rgb(green));
    EXPECT_EQ(at(3, 7), rgb(white));
    EXPECT_EQ(at(-5, 0), rgb(black));

    // The difference is a little below 1, as an interpolated index can be. It must still pick
    // frame 1; cutting off the fraction would give frame 0 and red.
    ASSERT_TRUE(s.change_attribute(Atom("FrameIndex"), 2.9999999 - 2.0));
    draw();
    EXPECT_EQ(at(-4, -8), rgb(green));
    // A half is not rounded up: 0.5 stays on frame 0.
    ASSERT_TRUE(s.change_attribute(Atom("FrameIndex"), 0.5));
    draw();
    EXPECT_EQ(at(-4, -8), rgb(red));
    EXPECT_EQ(at(3, 7), rgb(blue));

    s.set_atlas_frame(FilesystemString("a.atlas", true), 1);
    draw();
    EXPECT_EQ(at(-4, -8), rgb(green));
    ASSERT_TRUE(s.change_attribute(Atom("Frame"), WString(u"left")));
    draw();
    EXPECT_EQ(at(-4, -8), rgb(red));

    // An index written again after a frame chosen by name still selects.
    ASSERT_TRUE(s.change_attribute(Atom("FrameIndex"), 1.0));
    ASSERT_TRUE(s.change_attribute(Atom("Frame"), WString(u"left")));
    // The value equals the last index written, so a setter that compared with that index alone
    // would skip it and leave the left frame showing.
    ASSERT_TRUE(s.change_attribute(Atom("FrameIndex"), 1.0));
    draw();
    EXPECT_EQ(at(-4, -8), rgb(green));
}

TEST_F(SpriteTest, AnAnimationOfItsParentFlipsFramesAndFadesIt)
{
    // Both keys of the index run backwards, from 1 to 0, so the first check sees the right frame
    // although the scene asks for the left one. That proves the animation has taken over the
    // attribute.
    const std::string animation =
        "<Animation><double>"
        "<PrimitiveAnimation Target='s' Param='FrameIndex'><Envelope><Keys><Key Time='0' Value='1'/>"
        "<Key Time='1' Value='0'/></Keys></Envelope></PrimitiveAnimation>"
        "<PrimitiveAnimation Target='s' Param='Transparency'><Envelope><Keys><Key Time='0' Value='0'/>"
        "<Key Time='1' Value='0.9'/></Keys></Envelope></PrimitiveAnimation>"
        "</double></Animation>";
    Node* scene = load("<Node Animation='a.anim' AnimationLooped='0'><Sprite Name='s' Atlas='a.atlas' Frame='left'/></Node>",
                       {{"sheet.bmp", quadrants()}, {"a.atlas", sheet_atlas}, {"a.anim", animation}});
    Sprite& s = *node_cast<Sprite>(scene->find_node(Atom("s"), true));
    animate::Soul::update_all(0.01);
    draw();
    EXPECT_EQ(at(-4, -8), rgb(green));
    // This lies past the last keys at time 1. With looping off the end values hold: index 0 and
    // transparency 0.9.
    animate::Soul::update_all(1.5);
    draw();
    // Back to the left frame, and nine tenths transparent.
    EXPECT_NEAR(s.get_transparency(), 0.9, 1e-6);
    // A tenth of 255 is 25.5 over black; the tolerance of 3 allows for rounding in the blend.
    EXPECT_NEAR(at(-4, -8).r, 26, 3);
    EXPECT_EQ(at(-4, -8).g, 0);
}

TEST_F(SpriteTest, AFrameIndexBeyondIntSelectsNothing)
{
    Sprite& s = sprite("Atlas=\"a.atlas\" Frame=\"right\"", {{"sheet.bmp", quadrants()}, {"a.atlas", sheet_atlas}});
    draw();
    // Converting these values to int is undefined in C++, so they have to be caught before the
    // conversion. The attribute still reports success, and the right frame stays selected.
    for (double value : {1e300, -1e300, std::nan(""), HUGE_VAL})
        EXPECT_TRUE(s.change_attribute(Atom("FrameIndex"), value));
    draw();
    EXPECT_EQ(at(-4, -8), rgb(green));
}

TEST_F(SpriteTest, TransparencyIsClampedAndAlmostInvisibleIsNotDrawn)
{
    Sprite& s = sprite("Src=\"pic\" Transparency=\"-3\"");
    draw();
    // The range is 0.0001 to 0.9999: -3 ends at the lower limit here and 7 at the upper one below.
    EXPECT_DOUBLE_EQ(s.get_transparency(), 0.0001);
    EXPECT_EQ(context->get_sprite_batches().size(), 1u);
    // Within the range, yet so close to invisible that the sprite leaves its place black.
    ASSERT_TRUE(s.change_attribute(Atom("Transparency"), 0.998));
    draw();
    EXPECT_EQ(at(-8, -8), rgb(black));
    ASSERT_TRUE(s.change_attribute(Atom("Transparency"), 7.0));
    fill();
    EXPECT_DOUBLE_EQ(s.get_transparency(), 0.9999);
}

TEST_F(SpriteTest, FilteredOnlyWhenTurnedOrScaled)
{
    Sprite& s = sprite("Src=\"pic\"");
    struct Case {
        math::Vector3<float> rotation;
        math::Vector3<float> scale;
        bool filtered;
    };
    // The cases stand on both sides of a small tolerance: a turn of 0.005 still counts as none,
    // while 0.0101 or a scale of 1.011 switches filtering on.
    for (const Case& c : {Case{{0, 0, 0}, {1, 1, 1}, false}, Case{{0, 0, 0.005f}, {1, 1, 1}, false},
                          Case{{0, 0, 0.0101f}, {1, 1, 1}, true}, Case{{0, 0, 0}, {1.011f, 1, 1}, true}}) {
        s.set_rotation(c.rotation);
        s.set_scale(c.scale);
        draw();
        EXPECT_EQ(s.get_record().filter, c.filtered) << c.rotation.z << " " << c.scale.x;
    }
    // Asked for explicitly, the filter stays on even when the sprite is neither turned nor scaled.
    s.set_filter_texture(true);
    s.set_scale({1, 1, 1});
    s.set_rotation({0, 0, 0});
    draw();
    EXPECT_TRUE(s.get_record().filter);
}

TEST_F(SpriteTest, AnAnimatedSrcKeepsTheOldPictureUntilTheNewOneIsReady)
{
    const std::string other = norv::testing_support::bmp_picture(4, 4, [](int, int) { return 0xffffff00u; });
    Sprite& s = sprite("Src=\"pic\"", {{"pic.bmp", quadrants()}, {"other.bmp", other}});
    draw();
    ASSERT_TRUE(s.change_attribute(Atom("Src"), FilesystemString("other", true)));
    // Cloned while the new picture is still pending; the clone must end up with a texture all the
    // same. It never joins the tree, so the unique_ptr frees it.
    std::unique_ptr<Node> copy(s.clone());
    // Nothing realised yet: still the old picture.
    ASSERT_TRUE(hardware->start_frame());
    hardware->render(fill(), *hardware);
    EXPECT_EQ(at(-8, -8), rgb(red));
    draw();
    // The new picture is 4 x 4 and covers -2 to 1, so the old corner at -8 turns black: the size
    // follows the picture.
    EXPECT_EQ(at(-2, -2), rgb(0xffff00));
    EXPECT_EQ(at(-8, -8), rgb(black));
    EXPECT_NE(node_cast<Sprite>(copy.get())->get_texture(), nullptr);
}

TEST_F(SpriteTest, WithoutAPictureNothingIsDrawnAndTheSizeIsZero)
{
    Sprite& s = sprite("Src=\"missing\"");
    fill();
    EXPECT_EQ(s.get_width(), 0);
    EXPECT_TRUE(context->get_sprite_batches().empty());
}

TEST_F(SpriteTest, HostileValuesAreRefused)
{
    // Besides nan and infinities the list holds numbers too large for their type: 1e400 overflows
    // a double, and 1e39 fits a double but not a float. Each must stop the load instead of
    // reaching the geometry.
    for (const char* attributes :
         {"Transparency=\"1e400\"", "SpecularLevel=\"nan\"", "Anchor=\"nan 0\"", "Fragment=\"0 0 1e39 1\"",
          "Color=\"inf 1 1\"", "Tile=\"1 -1e39\"", "TileOffset=\"-inf 0\""}) {
        SCOPED_TRACE(attributes);
        EXPECT_THROW(load(std::string("<Sprite ") + attributes + "/>"), GluckBadResource);
    }
}

TEST_F(SpriteTest, SettersMarkTheGeometryDirty)
{
    Sprite& s = sprite("Src=\"pic\"");
    draw();
    s.set_anchor({0, 0});
    // Sizes are cut to whole units, so 8.9 and 8.2 both become 8.
    s.set_width(8.9f);
    s.set_height(8.2f);
    draw();
    EXPECT_EQ(s.get_width(), 8);
    EXPECT_EQ(at(0, 0), rgb(red));
    EXPECT_EQ(at(7, 7), rgb(white));
    EXPECT_EQ(at(8, 0), rgb(black));
    // Half of 8 in each direction leaves 0 to 3 drawn.
    s.set_fragment({0, 0, 0.5f, 0.5f});
    draw();
    EXPECT_EQ(at(7, 7), rgb(black));
    EXPECT_EQ(at(3, 3), rgb(red));
    // The world rectangle keeps the full width of 8 although the fragment shows 4 of it.
    math::Rect<float> world = s.get_world_rect();
    EXPECT_FLOAT_EQ(world.width, 8);
    EXPECT_FLOAT_EQ(world.x, 32);
}

// Counts the finished reports and accepts only when asked to.
class CountingQuery : public BoundsQuery {
public:
    // The fixed answer given here decides whether a sprite may report to this query.
    explicit CountingQuery(bool accepting) : accepting_(accepting) {}
    bool accepts(const BoundsProvider&) override { return accepting_; }
    void finish() override { ++finished; }
    int finished = 0;

private:
    bool accepting_;
};

TEST_F(SpriteTest, ReportsItsWorldBoundsOnceItHasASize)
{
    Sprite& s = sprite("Src=\"pic\" Anchor=\"0 0\" Scale=\"2 1 1\" Position=\"-10 -5 0\"");
    CountingQuery before(true);
    // Before the first draw the picture's size is unknown. The query is finished all the same, but
    // its bounds stay empty and its sides nan.
    s.report_bounds(before);
    EXPECT_TRUE(before.empty);
    EXPECT_TRUE(std::isnan(before.left));
    EXPECT_EQ(before.finished, 1);
    draw();
    CountingQuery after(true);
    s.report_bounds(after);
    EXPECT_FALSE(after.empty);
    EXPECT_FLOAT_EQ(after.left, 32 - 10);
    // The scale doubles the width of 16 to 32, starting from 22 in the window.
    EXPECT_FLOAT_EQ(after.right, 32 - 10 + 32);
    EXPECT_FLOAT_EQ(after.bottom, 24 - 5);
    EXPECT_FLOAT_EQ(after.top, 24 - 5 + 16);
    // A query that declines is left alone: not even finish() is called.
    CountingQuery refused(false);
    s.report_bounds(refused);
    EXPECT_EQ(refused.finished, 0);
}

TEST_F(SpriteTest, AClonedSpriteDrawsTheSame)
{
    Sprite& s = sprite("Src=\"pic\" Anchor=\"0 0\" Color=\"1 0 0\"");
    draw();
    Node* copy = s.clone();
    s.get_parent()->add_child(copy, true);
    copy->set_position({-16, -16, 0});
    draw();
    EXPECT_EQ(at(-16, -16), rgb(red));
    // This corner of the picture is white, and the sprite's colour 1 0 0 leaves its red part.
    EXPECT_EQ(at(-1, -1), rgb(0xff0000));
    // The original shows the blue quarter here, and blue times red is black.
    EXPECT_EQ(at(0, 8), rgb(0x0000));
}

} // namespace
} // namespace norv::lib3d::node
