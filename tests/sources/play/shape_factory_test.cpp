// The factory of shape records: the asset name's kind word, number and
// category decide the shape, which is placed at the record's position.

#include <memory>
#include <string>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "playfield_fixture.h"
#include "quobble/play/bomb_shape.h"
#include "quobble/play/born_shape.h"
#include "quobble/play/bottle_shape.h"
#include "quobble/play/bubble_shape.h"
#include "quobble/play/character.h"
#include "quobble/play/frozen_shape.h"
#include "quobble/play/indestructible_shape.h"
#include "quobble/play/rock_shape.h"
#include "quobble/play/stone_shape.h"

namespace {

using ShapeFactoryTest = playfield_testing::PlayfieldFixture;

// What a made shape is, as one line: class, kind, colour and its own number
// (the stone's number, the ice layers, the bubble count).
std::string Describe(const Shape& shape)
{
    std::string line;
    // The first cast that succeeds names the class, so a class derived from another one in this
    // chain has to be asked for before its base.
    if (const auto* bubble = dynamic_cast<const BubbleShape*>(&shape))
        line = "BubbleShape bubbles " + std::to_string(static_cast<int>(bubble->GetBubbleCount()));
    else if (const auto* frozen = dynamic_cast<const FrozenShape*>(&shape))
        line = "FrozenShape layers " + std::to_string(frozen->GetLayers());
    else if (const auto* stone = dynamic_cast<const StoneShape*>(&shape))
        line = "StoneShape " + std::to_string(stone->GetNumber());
    else if (dynamic_cast<const BottleShape*>(&shape) != nullptr)
        line = "BottleShape";
    else if (dynamic_cast<const BornShape*>(&shape) != nullptr)
        line = "BornShape";
    else if (dynamic_cast<const BombShape*>(&shape) != nullptr)
        line = "BombShape";
    else if (dynamic_cast<const Character*>(&shape) != nullptr)
        line = "Character";
    else if (dynamic_cast<const RockShape*>(&shape) != nullptr)
        line = "RockShape";
    else if (dynamic_cast<const IndestructibleShape*>(&shape) != nullptr)
        line = "IndestructibleShape";
    // A class without a branch above leaves the line empty, so the text starts with ", kind" and
    // fails the comparison instead of passing for a known shape.
    return line + ", kind " + std::to_string(shape.GetKind()) + ", colour " + std::to_string(shape.GetColourIndex());
}

TEST_F(ShapeFactoryTest, TheAssetNameDecidesTheShape)
{
    // The name is split at slashes, backslashes and minuses; the fourth piece is the kind word,
    // the fifth the number. "a/b-c\SoapBubblePowerup/0" gives a, b, c, SoapBubblePowerup, 0 and so
    // one bubble of colour 0. With exactly six pieces the category decides instead of the kind
    // word: X is no kind, yet "X/7/land" makes stone 7. "a/b/Normal/1/" loses its empty last piece
    // and keeps four, which is too short.
    const struct {
        const char* asset_name;
        const char* made; // empty: none
    } cases[] = {
        {"a/b/c/Normal/2", "Character, kind 0, colour 2"},
        {"a/b/c/Normal/0/rock", "RockShape, kind 4, colour -1"},
        {"a/b/c/X/7/land", "StoneShape 7, kind 2, colour -1"},
        {"a/b/c/Normal/0/indestructible", "IndestructibleShape, kind 3, colour -1"},
        {"a/b/c/Normal/0/water", ""},
        {"a/b/c/normal/0", ""},
        {"a/b/c/Bomb/0", ""},
        {"a/b/c/LightningPowerup/1", "BombShape, kind 5, colour 1"},
        {"a/b/c/LifePowerup/3", "BottleShape, kind 6, colour 1"},
        {"a/b/c/Starred/4", "BornShape, kind 1, colour 4"},
        {"a-b-c-IceCubePowerup-3", "FrozenShape layers 1, kind 0, colour 3"},
        {"a\\b\\c\\DoubleIceCubePowerup\\1", "FrozenShape layers 2, kind 0, colour 1"},
        {"a/b-c\\SoapBubblePowerup/0", "BubbleShape bubbles 1, kind 0, colour 0"},
        {"a/b/c/DoubleSoapBubblePowerup/2", "BubbleShape bubbles 2, kind 0, colour 2"},
        // Not a number: colour 0.
        {"a/b/c/Normal/x", "Character, kind 0, colour 0"},
        // A category only as the sixth and last piece.
        {"a/b/c/Normal/3/rock/more", "Character, kind 0, colour 3"},
        // An empty piece inside counts; an empty last one does not.
        {"a//c/Normal/1", "Character, kind 0, colour 1"},
        {"/a/b/Normal/1", "Character, kind 0, colour 1"},
        {"a/b/c/Normal/1/", "Character, kind 0, colour 1"},
        {"a/b/Normal/1/", ""},
        // A minus splits too: six pieces, category "1".
        {"a/b/c/Normal/-1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset_name);
        // Counted anew for each case, because the previous case's shape has been deleted by then
        // and the world may hold nodes of its own.
        const std::size_t bodies = world().GetNodes().size();
        // Create hands the shape over to the caller; the unique_ptr deletes it at the end of the
        // pass, before the next case counts the bodies.
        std::unique_ptr<Shape> shape(Shape::Create({c.asset_name, norv::Atom("Item"), 120, 250}, &world()));
        // A declined name yields null, which is compared as an empty string and so matches the
        // rows that expect no shape.
        EXPECT_EQ(shape != nullptr ? Describe(*shape) : std::string(), c.made);
        // One node more for a made shape and none for a declined one: the factory must not leave a
        // body behind when it returns null.
        EXPECT_EQ(world().GetNodes().size(), bodies + (shape != nullptr ? 1 : 0));
    }
}

TEST_F(ShapeFactoryTest, AShapeIsPlacedAtItsRecordWithoutAPicture)
{
    // The record gives the position in pixels, while the body keeps it in world units of 30
    // pixels: x is 120 / 30 = 4 and y is 250 / 30, about 8.33.
    std::unique_ptr<Shape> shape(Shape::Create({"a/b/c/Normal/2", norv::Atom("Blue1"), 120, 250}, &world()));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetShapeName(), norv::Atom("Blue1"));
    EXPECT_EQ(shape->GetPixelPosition().x, 120.0f);
    EXPECT_EQ(shape->GetPixelPosition().y, 250.0f);
    EXPECT_FLOAT_EQ(shape->GetBody()->GetPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(shape->GetBody()->GetPosition().y, 250 / 30.0f);
    // The factory makes the body alone. The picture appears when SetRootNode names the node to put
    // it under, so code that runs before that call must expect a null picture.
    EXPECT_EQ(shape->GetPicture(), nullptr);
    shape->SetRootNode(field());
    ASSERT_NE(shape->GetPicture(), nullptr);
    EXPECT_EQ(shape->GetPicture()->get_position().x, 120.0f);
}

// Colours without pictures and names without a kind word are declined,
// each with one line in the log.
TEST_F(ShapeFactoryTest, ABadColourOrAShortNameMakesNoShapeAndSaysSo)
{
    // Colours run from 0 to 4, so 5 is the first one declined. "a/b/c/Normal" has its kind word
    // but no number piece, and is reported like the empty name.
    const struct {
        const char* asset_name;
        const char* logged;
    } cases[] = {
        {"a/b/c/Normal/5", "Shape \"Item\": colour 5 of \"a/b/c/Normal/5\" is not 0 to 4; no shape is made\n"},
        {"a/b/c/Starred/12", "Shape \"Item\": colour 12 of \"a/b/c/Starred/12\" is not 0 to 4; no shape is made\n"},
        {"a/b/c/DoubleSoapBubblePowerup/7",
         "Shape \"Item\": colour 7 of \"a/b/c/DoubleSoapBubblePowerup/7\" is not 0 to 4; no shape is made\n"},
        {"a/b/c/Normal", "Shape \"Item\": asset name \"a/b/c/Normal\" names no kind; no shape is made\n"},
        {"", "Shape \"Item\": asset name \"\" names no kind; no shape is made\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asset_name);
        const std::size_t bodies = world().GetNodes().size();
        // Googletest allows one stdout capture at a time, so each pass has to close its own before
        // the next begins.
        testing::internal::CaptureStdout();
        Shape* shape = Shape::Create({c.asset_name, norv::Atom("Item"), 120, 250}, &world());
        // Ends the capture before the other checks, so that their failure messages still reach the
        // console. The whole text is compared, so a second log line would fail too.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.logged);
        EXPECT_EQ(shape, nullptr);
        // The name is turned down without a trace in the world: no body stays behind for a shape
        // nobody received.
        EXPECT_EQ(world().GetNodes().size(), bodies);
    }
}

// A stone's number is any number; the bottle's is ignored.
TEST_F(ShapeFactoryTest, OnlyColouredKindsCheckTheirNumber)
{
    // The numbers 9, 12 and 5 all lie above the last colour, so a colour check applied to these
    // kinds would log a line and return null.
    for (const char* asset_name : {"a/b/c/LifePowerup/9", "a/b/c/Stone/12/land", "a/b/c/Stone/5/rock"}) {
        SCOPED_TRACE(asset_name);
        testing::internal::CaptureStdout();
        std::unique_ptr<Shape> shape(Shape::Create({asset_name, norv::Atom("Item"), 120, 250}, &world()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_NE(shape, nullptr);
    }
}

} // namespace
