/*
 * Drives scroll areas with presses, moves, updates and releases, mostly called directly and once
 * through a scripted mouse. A move past a threshold starts a drag, which shifts the offset within
 * the limits of the content. The release picks a target from the recent samples, or a page if
 * there is a page size, and later updates glide the offset there. Nodes given to the area follow
 * the offset and can be hidden outside the window, while controls given to it lose their press
 * once a drag starts.
 */
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "game/controls/button.h"
#include "game/controls/scroll.h"

namespace game::testing_support {
namespace {

using controls::CullRect;
using controls::Scroll;
using controls::ScrollImpl;

// A window of 100 x 100 at the origin over content 1000 wide.
class ScrollTest : public PointerTest {
protected:
    // The extra text goes inside the Scroll element, after the content size. With these sizes the
    // offset can run from 0 to 900 across, and vertically it stays at 0.
    ScrollImpl& scroll(const std::string& extra = "")
    {
        return one<Scroll>("<Scroll Name='list'><HitTest><Rectangle Value='0 0 100 100'/></HitTest>"
                           "<ContentSize Value='1000 100'/>" +
                           extra + "</Scroll>")
            .GetScrollImpl();
    }

    // Presses at x = 500, then moves left by the steps with the updates
    // between them, and releases where the last move ended.
    void drag(ScrollImpl& area, std::initializer_list<float> steps, double dt)
    {
        // The start lies outside the window of 100, which these direct calls allow. Time passes
        // before each move, so step n is sampled at n * dt, and the last update puts the release
        // one dt after the last move: three steps of 0.125 s release at 0.5 s.
        float x = 500.0f;
        area.OnPress({x, 50.0f});
        for (float step : steps) {
            area.Update(dt);
            x -= step;
            area.OnMove({x, 50.0f});
        }
        area.Update(dt);
        area.OnRelease({x, 50.0f});
    }
};

TEST_F(ScrollTest, OffsetsStayWithinTheContent)
{
    struct Case {
        float content_x, content_y, x, y, expected_x, expected_y;
    };
    // The largest offset on an axis is the content less the window's 100, but not below 0. Content
    // of 1000 allows 900, so 950 becomes 900; content of 300 allows 200, so 150 stands; content of
    // 50 allows 0 and not -50.
    const Case cases[] = {
        {50.0f, 50.0f, 30.0f, 40.0f, 0.0f, 0.0f},  // content smaller than the window
        {1000.0f, 100.0f, 950.0f, 5.0f, 900.0f, 0.0f},
        {1000.0f, 300.0f, -5.0f, 150.0f, 0.0f, 150.0f},
    };
    for (const Case& c : cases) {
        ScrollImpl& area = one<Scroll>("<Scroll><HitTest><Rectangle Value='0 0 100 100'/></HitTest><ContentSize "
                                       "Value='" + std::to_string(c.content_x) + " " + std::to_string(c.content_y) +
                                       "'/></Scroll>")
                               .GetScrollImpl();
        area.SetOffset(c.x, c.y);
        EXPECT_EQ(area.GetOffset().x, c.expected_x);
        EXPECT_EQ(area.GetOffset().y, c.expected_y);
    }
}

TEST_F(ScrollTest, NodesFollowTheOffset)
{
    ScrollImpl& area = scroll();
    knob->set_position({30.0f, 10.0f, 7.0f});
    area.AddNode(knob, {});
    // A null node is accepted and must not disturb the moving of the others.
    area.AddNode(nullptr, {});
    area.SetOffset(20.0f, 0.0f);
    // A node is placed at its position when added less the offset: 30 - 20 = 10. Its z is left
    // alone.
    EXPECT_EQ(knob->get_position().x, 10.0f);
    EXPECT_EQ(knob->get_position().y, 10.0f);
    EXPECT_EQ(knob->get_position().z, 7.0f);
}

TEST_F(ScrollTest, ADragOfTwentyUnitsOrLessMovesNothing)
{
    ScrollImpl& area = scroll();
    area.OnPress({500.0f, 50.0f});
    area.OnMove({480.0f, 50.0f});
    EXPECT_FALSE(area.IsDragging());
    EXPECT_EQ(area.GetOffset().x, 0.0f);
    // Exactly 20 units is not yet a drag, but 21 is. The offset then takes the whole 21 and not
    // just the 1 unit past the threshold.
    area.OnMove({479.0f, 50.0f});
    EXPECT_TRUE(area.IsDragging());
    EXPECT_EQ(area.GetOffset().x, 21.0f);
}

TEST_F(ScrollTest, AFlingTakesTheSpeedOfTheLastFifthOfASecond)
{
    ScrollImpl& area = scroll();
    // Samples at 0.125 (x 470), 0.25 (x 440) and 0.375 (x 410); the release
    // at 0.5 measures from the sample at 0.25: -30 units over 0.2 s, times 0.6.
    drag(area, {30.0f, 30.0f, 30.0f}, 0.125);
    EXPECT_EQ(area.GetOffset().x, 90.0f);
    // The sample at 0.25 is the latest one at least 0.2 s old at the release. The fling adds 30 *
    // 0.6 / 0.2 = 90 to the offset of 90, so the target is 180.
    EXPECT_FLOAT_EQ(area.GetTarget().x, 90.0f + 30.0f * 0.6f / 0.2f);
    ASSERT_TRUE(area.IsGliding());
    area.Update(0.125);
    // An update covers 4 * dt of the distance left: half of 90 here, so the offset becomes 135.
    EXPECT_FLOAT_EQ(area.GetOffset().x, 90.0f + (180.0f - 90.0f) * 4.0f * 0.125f);
    // Each step of 0.05 covers a fifth of what is left. The cap of 100 steps keeps a glide that
    // doesn't end from hanging the test.
    for (int step = 0; step < 100 && area.IsGliding(); ++step)
        area.Update(0.05);
    EXPECT_EQ(area.GetOffset().x, 180.0f);
}

TEST_F(ScrollTest, AFlingWithoutOldEnoughSamplesUsesTheOldest)
{
    ScrollImpl& area = scroll();
    // The press at x 500 doesn't serve as a sample. Measured from it, the target would be 60 + 60
    // * 0.6 / 0.15 = 300, and not the 240 expected below.
    drag(area, {30.0f, 30.0f}, 0.05);
    // From the sample at 0.05 (x 470) to the release at 0.15 (x 440).
    EXPECT_NEAR(area.GetTarget().x, 60.0f + 30.0f * 0.6f / 0.1f, 0.01f);
}

TEST_F(ScrollTest, AQuickDragGlidesBackToTheLastTarget)
{
    ScrollImpl& area = scroll();
    // With a dt of 0 the move and the release fall at the same moment, so there is no time to take
    // a speed from. The target stays at the 0 it had before the drag, and the area glides back
    // from 40.
    drag(area, {40.0f}, 0.0);
    EXPECT_EQ(area.GetOffset().x, 40.0f);
    EXPECT_EQ(area.GetTarget().x, 0.0f);
    for (int step = 0; step < 100 && area.IsGliding(); ++step)
        area.Update(0.05);
    EXPECT_EQ(area.GetOffset().x, 0.0f);
}

TEST_F(ScrollTest, AReleaseBeforeAnyDragDoesNothing)
{
    ScrollImpl& area = scroll();
    area.OnPress({500.0f, 50.0f});
    area.OnRelease({500.0f, 50.0f});
    EXPECT_FALSE(area.IsGliding());
}

TEST_F(ScrollTest, APagedFlingMovesOnePageAtMost)
{
    ScrollImpl& area = scroll("<PageSize Value='100 100'/>");
    std::vector<int> pages;
    area.SetPageCallback([&](const ScrollImpl::Page& page) { pages.push_back(page.x); });
    // Without pages this drag would end at an offset of 300 with a target of 300 + 100 * 0.6 / 0.2
    // = 600. With pages of 100 it goes from page 0 to page 1 only, and the callback hears of it
    // once.
    drag(area, {100.0f, 100.0f, 100.0f}, 0.125);
    EXPECT_EQ(area.GetCurrentPage().x, 1);
    EXPECT_EQ(area.GetTarget().x, 100.0f);
    EXPECT_EQ(pages, (std::vector<int>{1}));
}

TEST_F(ScrollTest, SetPageIsLimitedToThePagesThereAre)
{
    ScrollImpl& area = scroll("<PageSize Value='300 100'/>");
    std::vector<int> pages;
    area.SetPageCallback([&](const ScrollImpl::Page& page) { pages.push_back(page.x); });
    // Content of 1000 in pages of 300 makes four pages, 0 to 3, the last one starting at 900. So
    // 99 becomes 3 and -4 becomes 0, and the callback gets the limited number.
    area.SetPage({99, 0}, false);
    area.SetPage({-4, 0}, false);
    area.SetPage({2, 0}, true);
    EXPECT_EQ(pages, (std::vector<int>{3, 0, 2}));
    // Page 2 starts at 2 * 300. The true in the last call asks for a glide, so the area is still
    // on its way there.
    EXPECT_EQ(area.GetTarget().x, 600.0f);
    EXPECT_TRUE(area.IsGliding());

    // Without pages nothing happens.
    ScrollImpl& plain = scroll();
    plain.SetPage({1, 0}, false);
    EXPECT_EQ(plain.GetCurrentPage().x, 0);
}

TEST_F(ScrollTest, CullingStartsWithTheFirstPress)
{
    ScrollImpl& area = scroll();
    knob->set_position({150.0f, 10.0f, 0.0f});
    label->set_position({100.0f, 10.0f, 0.0f});
    // The rectangle is relative to its node: the knob at 150 covers 150 to 160, outside the
    // window, and the label at 100 covers 100 to 110 and touches the edge.
    area.AddNode(knob, CullRect{0.0f, 0.0f, 10.0f, 10.0f});
    area.AddNode(label, CullRect{0.0f, 0.0f, 10.0f, 10.0f});
    area.SetOffset(0.0f, 0.0f);
    EXPECT_TRUE(knob->is_visible());

    area.OnPress({50.0f, 50.0f});
    area.SetOffset(0.0f, 0.0f);
    EXPECT_FALSE(knob->is_visible());
    // Touching the window's edge counts as inside.
    EXPECT_TRUE(label->is_visible());
    // This brings the knob from 150 to 100, where it touches the edge and is shown again.
    area.SetOffset(50.0f, 0.0f);
    EXPECT_TRUE(knob->is_visible());
}

TEST_F(ScrollTest, ADragCancelsThePressesOfItsControls)
{
    use_camera();
    ScrollImpl& area = scroll();
    auto made = read("<Controls><Button Name='item' Node='knob' Link='true'><HitTest><Rectangle Value='40 40 20 20'/>"
                     "</HitTest></Button></Controls>");
    auto& item = *controls::control_cast<controls::Button>(made.at(0).get());
    item.GetButtonImpl().Click.connect([&](controls::Control*) { log.push_back("click"); });
    item.GetButtonImpl().Release.connect([&] { log.push_back("release"); });
    // The same control is added twice, yet the cancelled press below must log a single release.
    area.AddControl(&item, {});
    area.AddControl(&item, {});
    collection.AddControl(std::move(held.at(0)));
    collection.AddControl(std::move(made.at(0)));

    // Within 20 units the item keeps its press and is clicked.
    mouse.point(50.0f, 50.0f);
    mouse.press();
    mouse.point(55.0f, 50.0f);
    mouse.release();
    EXPECT_EQ(log, (Log{"release", "click"}));

    log.clear();
    mouse.point(50.0f, 50.0f);
    mouse.press();
    // The move of 25 units is past the 20 that start a drag, so the item's press is cancelled: it
    // logs a release and no click.
    mouse.point(25.0f, 50.0f);
    EXPECT_EQ(log, (Log{"release"}));
    // Going back over the item doesn't restore its press, so letting go adds nothing to the log.
    mouse.point(50.0f, 50.0f);
    mouse.release();
    EXPECT_EQ(log, (Log{"release"}));
}

} // namespace
} // namespace game::testing_support
