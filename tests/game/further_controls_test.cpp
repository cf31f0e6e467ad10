/*
 * Checks the slider, move button, pan area and tag button by feeding them pointer positions and
 * comparing their state with a log of the signals they send. Controls are read from short XML
 * texts or built directly, and their signals are connected to lambdas that append to the log, so a
 * comparison fixes the order of the signals as well as their number. Where a control moves a node,
 * the tests call Update before reading the node's position. The tag button tests also play the
 * grid that the tiles ask for neighbours.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "game/controls/dragging_control.h"
#include "game/controls/pan_area.h"
#include "game/controls/slider.h"
#include "game/controls/tag_button.h"
#include "norv/lib3d/node/sprite.h"

namespace game::testing_support {
namespace {

using controls::MoveButton;
using controls::PanArea;
using controls::Slider;
using controls::TagButton;

class SliderTest : public ControlsTest {
protected:
    Slider& slider(const char* rectangle = "0 0 100 10")
    {
        Slider& made = one<Slider>(std::string("<Slider><HitTest><Rectangle Value='") + rectangle +
                                   "'/></HitTest></Slider>");
        made.Press.connect([this](controls::Control*) { log.push_back("press"); });
        made.Release.connect([this](controls::Control*) { log.push_back("release"); });
        made.ReleasedWhileEnabled.connect([this](controls::Control*) { log.push_back("released-while-enabled"); });
        made.Move.connect([this](controls::Control*) { log.push_back("move"); });
        // Cutting the text to four characters leaves two decimals: 0.25 becomes "0.250000" and is
        // logged as "value 0.25".
        made.ValueChanged.connect(
            [this](controls::Control*, float value) { log.push_back("value " + std::to_string(value).substr(0, 4)); });
        made.Update(0.0);
        return made;
    }

    Log log;
};

TEST_F(SliderTest, TheValueRunsFromTheLeftEdgeToTheRightOne)
{
    struct Case {
        float press, move;
        const char* pressed;
        const char* moved;
    };
    // On a track from 0 to 100 the value is the pointer's share of the width, held within 0 and 1:
    // 25 gives 0.25, 150 gives 1 and -50 gives 0.
    const Case cases[] = {
        {0.0f, 25.0f, "value 0.00", "value 0.25"},
        {100.0f, 150.0f, "value 1.00", "value 1.00"},
        {50.0f, -50.0f, "value 0.50", "value 0.00"},
    };
    for (const Case& c : cases) {
        Slider& made = slider();
        made.OnPress({c.press, 5.0f});
        made.OnMove({c.move, 5.0f});
        made.OnRelease({c.move, 5.0f});
        // The value is reported before the press, move or release that caused it, and the release
        // reports it again even though the pointer has not moved since.
        EXPECT_EQ(log, (Log{c.pressed, "press", c.moved, "move", c.moved, "released-while-enabled", "release"}))
            << c.press;
        log.clear();
    }
}

// The fill shows the track up to the knob, from the next update on, and only
// once the pointer has touched the slider.
TEST_F(SliderTest, TheFillSpriteShowsTheValue)
{
    Slider& made = slider();
    auto* fill = new norv::lib3d::node::Sprite(norv::Atom("fill"), &root);
    made.SetFillSprite(fill);
    made.Update(0.0);
    // A NaN width marks a fragment that has not been set; the update before the first press leaves
    // it so.
    EXPECT_TRUE(std::isnan(fill->get_fragment().width)) << "untouched";
    made.OnPress({25.0f, 5.0f});
    made.Update(0.0);
    EXPECT_EQ(fill->get_fragment().x, 0.01f);
    EXPECT_EQ(fill->get_fragment().y, 0.01f);
    EXPECT_EQ(fill->get_fragment().width, 0.25f);
    EXPECT_EQ(fill->get_fragment().height, 1.0f);
    // A disabled slider ignores the move to 75, so the fill stays at the 0.25 of the press.
    made.SetEnabledFlag(false);
    made.OnMove({75.0f, 5.0f});
    made.Update(0.0);
    EXPECT_EQ(fill->get_fragment().width, 0.25f);
}

TEST_F(SliderTest, DisabledDuringAPressItReportsNoValue)
{
    Slider& made = slider();
    made.OnPress({30.0f, 5.0f});
    made.SetEnabledFlag(false);
    made.OnMove({60.0f, 5.0f});
    made.OnRelease({60.0f, 5.0f});
    // The release is still announced to a slider disabled in mid-press, but neither a value nor
    // released-while-enabled goes with it, and the value stays at 0.3.
    EXPECT_EQ(log, (Log{"value 0.30", "press", "release"}));
    EXPECT_FLOAT_EQ(made.GetValue(), 0.3f);
}

TEST_F(SliderTest, AZeroWidthSliderReadsZero)
{
    // The rectangle is left, top or bottom edge, width and height, so the width here is 0. A plain
    // division would give 0 / 0 at x = 10 and 30 / 0 at x = 40; both have to read as 0.
    Slider& made = slider("10 0 0 10");
    made.OnPress({10.0f, 5.0f});
    made.OnMove({40.0f, 5.0f});
    EXPECT_EQ(made.GetValue(), 0.0f);
    EXPECT_EQ(log, (Log{"value 0.00", "press", "value 0.00", "move"}));
}

TEST_F(SliderTest, AClickOnlyPlacesTheKnob)
{
    Slider& made = slider();
    // A pointer action moves the knob without sending any of the connected signals, unlike
    // OnPress.
    made.OnPointerAction({70.0f, 3.0f});
    EXPECT_EQ(made.GetKnob().x, 70.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlsTest, AMoveButtonCentresOnThePointerAndLiftsItsNode)
{
    MoveButton& button = one<MoveButton>("<MoveButton><HitTest><Rectangle Value='0 0 10 20'/></HitTest></MoveButton>");
    button.SetDraggedNode(knob);
    Log log;
    button.PressedOrMoved.connect([&](controls::Control*) { log.push_back("pressed-or-moved"); });
    button.Released.connect([&](controls::Control*) { log.push_back("released"); });

    button.OnPress({50.0f, 60.0f});
    button.Update(0.1);
    // The 10 x 20 rectangle is centred on (50, 60): left is 50 - 5 = 45 and top is 60 + 10 = 70,
    // so y grows upwards.
    EXPECT_EQ(button.GetBounds().left, 45.0f);
    EXPECT_EQ(button.GetBounds().top, 70.0f);
    EXPECT_EQ(knob->get_position().z, 5.0f);
    button.OnMove({80.0f, 60.0f});
    button.OnRelease({90.0f, 60.0f});
    button.Update(0.1);
    EXPECT_EQ(knob->get_position().x, 90.0f);
    EXPECT_EQ(knob->get_position().z, 8.0f);
    EXPECT_EQ(button.GetBounds().right, 95.0f);
    // The release at 90 moves the button as well, but it sends Released and no further
    // PressedOrMoved.
    EXPECT_EQ(log, (Log{"pressed-or-moved", "pressed-or-moved", "released"}));
}

TEST_F(PointerTest, APanAreaRisesAboveTheOtherControlsOnlyWhilePanning)
{
    auto area = std::make_unique<PanArea>();
    // The reference is taken before the pointer is moved into the collection, which owns the area
    // from then on; the object itself stays where it is.
    PanArea& pan = *area;
    pan.SetHitTestRect(-1.0f, -1.0f, 2.0f, 2.0f);
    pan.SetPannedNode(panel);
    collection.AddControl(std::move(area));
    add("other", 0.0f, 0.0f, 0.5f, 0.5f);
    std::vector<float> panned;
    pan.Panned.connect([&](PanArea*, float dy) { panned.push_back(dy); });

    mouse.point(-0.5f, -0.5f);
    mouse.press();
    mouse.point(-0.5f, -0.25f);
    EXPECT_EQ(pan.GetLayer(), 100);
    EXPECT_EQ(panel->get_position().y, 0.25f);
    // This point lies inside the other control's rectangle, from 0 to 0.5 both ways, yet the hover
    // list holds the pan area alone because its layer is now 100.
    mouse.point(0.25f, 0.25f);
    EXPECT_EQ(pointer.GetHover(), (std::vector<controls::Control*>{&pan}));
    mouse.release();
    EXPECT_EQ(pan.GetLayer(), 0);
    // Panned reports the step since the last position, not the total: -0.5 to -0.25 is 0.25, and
    // -0.25 to 0.25 is 0.5. These fractions are exact in binary, so they can be compared for
    // equality.
    EXPECT_EQ(panned, (std::vector<float>{0.25f, 0.5f}));
    // The other control was hidden by the pan; after it, it is hit again.
    EXPECT_TRUE(log.empty());
    mouse.point(0.3f, 0.3f);
    mouse.press();
    mouse.release();
    EXPECT_EQ(log, (Log{"other Press", "other Release", "other Click"}));
}

TEST_F(ControlsTest, APanIsCutAtItsLimits)
{
    PanArea& pan = one<PanArea>("<PanArea/>");
    pan.SetPannedNode(panel);
    pan.OnPress({0.0f, 0.0f});
    pan.OnMove({0.0f, 900000.0f});
    // The second step would bring the total to 1900000; both the total and the panel stop at
    // max_pan, and a further move up changes nothing.
    pan.OnMove({0.0f, 1900000.0f});
    EXPECT_EQ(pan.GetAccumulated(), PanArea::max_pan);
    EXPECT_EQ(panel->get_position().y, PanArea::max_pan);
    pan.OnMove({0.0f, 1950000.0f});
    EXPECT_EQ(panel->get_position().y, PanArea::max_pan);
}

// Two tiles side by side, cells of 10 x 10: "knob" at column 0 and "label"
// at column 1.
class TagTest : public ControlsTest, public controls::TagGrid {
protected:
    TagTest()
    {
        label->set_position({10.0f, 0.0f, 0.0f});
        held = read("<Controls><TagButton Node='knob' Link='true'><HitTest><Rectangle Value='0 0 10 10'/></HitTest>"
                    "</TagButton><TagButton Node='label' Link='true'><HitTest><Rectangle Value='10 0 10 10'/>"
                    "</HitTest></TagButton></Controls>");
        // held keeps the controls alive; tile and neighbour merely point into it.
        tile = controls::control_cast<TagButton>(held.at(0).get());
        neighbour = controls::control_cast<TagButton>(held.at(1).get());
        neighbour->SetCell(1, 0);
        for (TagButton* each : {tile, neighbour}) {
            each->SetGrid(this);
            each->SetDragThreshold(5);
            each->SetSlideSpeed(100);
        }
        // Signals of tile alone are logged, so the neighbour's part in an exchange shows through
        // its node, bounds and enabled state.
        tile->Moved.connect([this](controls::Control*) { log.push_back("moved"); });
        tile->Click.connect([this](controls::Control*) { log.push_back("click"); });
        tile->MoveStarted.connect([this](controls::Control*) { log.push_back("move-started"); });
        tile->Settled.connect([this](controls::Control*) { log.push_back("settled"); });
    }

    // The answer is fixed to the starting layout and does not follow an exchange. Every cell but
    // (1, 0) is empty, so the tile can move in no direction but right.
    TagButton* TileAt(int column, int row) override { return column == 1 && row == 0 ? neighbour : nullptr; }
    void TileMoved(int from_column, int from_row, int to_column, int to_row) override
    {
        log.push_back("grid " + std::to_string(from_column) + "," + std::to_string(from_row) + " to " +
                      std::to_string(to_column) + "," + std::to_string(to_row));
    }

    void slide()
    {
        // The limit of 100 steps makes a tile that never settles fail the checks that follow
        // instead of hanging the test.
        for (int step = 0; step < 100 && tile->GetDirection() != TagButton::none; ++step)
            tile->Update(0.01);
    }

    TagButton* tile = nullptr;
    TagButton* neighbour = nullptr;
    Log log;
};

TEST_F(TagTest, ATileLetGoWithinAQuarterCellSlidesBack)
{
    tile->OnPress({5.0f, 5.0f});
    // The pointer has gone 7 units and the threshold takes 5, which leaves 2. That is below a
    // quarter of the 10 unit cell, 2.5, so the release below sends the tile back.
    tile->OnMove({12.0f, 5.0f});
    EXPECT_EQ(tile->GetDirection(), TagButton::right);
    EXPECT_FALSE(neighbour->IsEnabled());
    // It lags the pointer by the threshold.
    EXPECT_EQ(tile->GetCurrent().x, 2.0f);
    tile->Update(0.0);
    // The neighbour gives way by the same distance in the opposite direction: 10 - 2 = 8.
    EXPECT_EQ(label->get_position().x, 8.0f);
    tile->OnRelease({12.0f, 5.0f});
    slide();
    EXPECT_EQ(knob->get_position().x, 0.0f);
    EXPECT_EQ(label->get_position().x, 10.0f);
    EXPECT_TRUE(tile->IsEnabled());
    EXPECT_TRUE(neighbour->IsEnabled());
    EXPECT_EQ(log, (Log{"move-started", "settled"}));
}

TEST_F(TagTest, ATileDraggedPastAQuarterCellChangesPlaces)
{
    tile->OnPress({5.0f, 5.0f});
    // 35 units less the threshold of 5 would be 30, more than the cell's width of 10.
    tile->OnMove({40.0f, 5.0f});
    // At most one cell.
    EXPECT_EQ(tile->GetCurrent().x, 10.0f);
    tile->OnRelease({40.0f, 5.0f});
    slide();
    EXPECT_EQ(knob->get_position().x, 10.0f);
    EXPECT_EQ(label->get_position().x, 0.0f);
    // The grid hears of the exchange before Moved is sent, and Settled comes last.
    EXPECT_EQ(log, (Log{"move-started", "grid 0,0 to 1,0", "moved", "settled"}));
    // The hit rectangles changed places too.
    EXPECT_EQ(tile->GetBounds().left, 10.0f);
    EXPECT_EQ(neighbour->GetBounds().left, 0.0f);
}

TEST_F(TagTest, ATileWithoutANeighbourStaysAndAShortTouchClicks)
{
    tile->OnPress({5.0f, 5.0f});
    // The cell to the left has no tile, so no move starts, and the release counts as a click
    // although the pointer went 25 units.
    tile->OnMove({-20.0f, 5.0f});
    EXPECT_EQ(tile->GetDirection(), TagButton::none);
    tile->OnRelease({-20.0f, 5.0f});
    EXPECT_EQ(log, (Log{"click"}));

    // Back within the threshold, the chosen direction is kept: settled.
    log.clear();
    tile->OnPress({5.0f, 5.0f});
    tile->OnMove({12.0f, 5.0f});
    // One unit from the press is within the threshold again, so the neighbour is released. Since a
    // move had started, letting go gives Settled and not Click.
    tile->OnMove({6.0f, 5.0f});
    EXPECT_EQ(tile->GetDirection(), TagButton::none);
    EXPECT_TRUE(neighbour->IsEnabled());
    tile->OnRelease({6.0f, 5.0f});
    EXPECT_EQ(log, (Log{"move-started", "settled"}));
}

} // namespace
} // namespace game::testing_support
