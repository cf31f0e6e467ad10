/*
 * Drives the achievements screen inside a running game, from the main menu button to the way back.
 * The fixture lays the achievements' files over the program folder, StartMenu starts the game on
 * them, and Open clicks through to the screen and returns its backend. Files must be edited before
 * StartMenu. The tests then look at the nodes, the scroll and the shared log, where shown pages
 * and played effects appear in order, so they clear the log before the part they check.
 */
#include "quobble/menus/achievements_screen.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/controls/scroll.h"
#include "menu_fixture.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/achievements/achievement_collection.h"

namespace {

using menu_testing::MenuTest;
using menu_testing::text;
using Scene = norv::lib3d::node::Node;

// The fixture's screen (fixtures/menus/achievements): the first block at
// (100, 500), columns 480 apart, rows 110 down, 176 more after each page;
// titles up to 200 wide and descriptions up to 40 high, every letter 10 wide
// and a line 16 high. A page is the game screen's 1136.
constexpr float achievement_page_width = 1136;

// The game on the achievements' program folder at its main menu; the
// screen's pages are logged.
class AchievementsScreenTest : public MenuTest {
protected:
    AchievementsScreenTest()
    {
        // Overwrites files of the same name that are already in the folder.
        std::filesystem::copy(QUOBBLE_ACHIEVEMENTS_TREE, app_.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        GameEvents::Get().page_shown = [this](int page) { log.push_back("page " + std::to_string(page)); };
    }

    // The screen file's backend becomes one showing the first count of the
    // player's achievements instead of all of them; before StartMenu.
    void ShowOnly(int count)
    {
        std::string screen = app_.read("data/achievements/achievements.screen");
        const std::string backend = "\"AchievementsScreen\"";
        // Once replaced, the quoted name is no longer found, so a second call leaves the file
        // alone and just changes the count. Nothing puts the full screen back, so a test that
        // wants all the achievements must show them first.
        if (const std::size_t at = screen.find(backend); at != std::string::npos)
            screen.replace(at, backend.size(), "\"FewAchievementsScreen\"");
        Write("data/achievements/achievements.screen", screen);
        few_ = count;
    }
    // StartMenu, and the backend of ShowOnly known to the game.
    void StartWithFew()
    {
        // The game has to exist before a backend can be registered with it; the creator then runs
        // when the screen is opened.
        StartMenu();
        const int count = few_;
        // The count is captured by value, so the creator keeps the number it was registered with
        // even if few_ changes later.
        game_->GetRoot()->GetBackendFactory().RegisterBackendCreator("FewAchievementsScreen", [count] {
            // Looked up when the screen is made. The screen gets plain pointers, and the
            // achievements stay with the player's collection.
            const AchievementCollection& collection = AchievementCollection::Of(ThePlayer());
            std::vector<const AchievementBase*> shown;
            for (int i = 0; i < count; ++i)
                shown.push_back(collection.GetAt(i));
            return std::make_unique<AchievementsScreen>(std::move(shown));
        });
    }
    // From the main menu by its button, set up.
    AchievementsScreen& Open()
    {
        Click("achievementsButton");
        // One step after the click, so that the new screen is current when its backend is fetched.
        Run(1);
        return Backend<AchievementsScreen>();
    }
    game::controls::ScrollImpl& Scroll() const
    {
        return game::controls::control_cast<game::controls::Scroll>(
                   Current().GetControls().FindControl(norv::Atom("scroll")))
            ->GetScrollImpl();
    }
    // The blocks in the order they were made.
    std::vector<Scene*> Blocks() const
    {
        std::vector<Scene*> blocks;
        // Looks at direct children of the root alone, so a node of the same name deeper down is
        // not counted.
        for (Scene* child : Current().GetRootNode()->get_children()) {
            if (child->get_name() == "Achievement")
                blocks.push_back(child);
        }
        return blocks;
    }
    // Controls without a name of their own whose node is named so.
    int Unnamed(const char* node) const
    {
        int count = 0;
        // Used to count the controls made for the page dots, which have no name and are known by
        // their node.
        for (const auto& control : Current().GetControls().GetControls())
            count += control->GetName().get_name().empty() && control->GetNodeName() == node ? 1 : 0;
        return count;
    }
    // Searches below the block at any depth. The name must be one the block has, as the result is
    // dereferenced at once.
    static Scene& Part(Scene& block, const char* name) { return *block.find_node(norv::Atom(name), true); }
    static norv::lib3d::node::Text& TextPart(Scene& block, const char* name)
    {
        // A node that is not a text makes the reference cast throw std::bad_cast, which fails the
        // test.
        return dynamic_cast<norv::lib3d::node::Text&>(Part(block, name));
    }
    // The fixture's picture of achievement i is 4i + 4 wide, its "_off"
    // copy 4i + 6.
    int PictureWidth(Scene& block)
    {
        // Draws a frame and runs a step before reading the texture, so each call also moves the
        // game on.
        game_->render();
        Run(1);
        return dynamic_cast<norv::lib3d::node::Sprite&>(Part(block, "Picture")).get_texture()->get_width();
    }

    int few_ = 0;
};

TEST_F(AchievementsScreenTest, ThirtyTwoMakeFourPagesEightOnePageWithoutDotsAndNineTwo)
{
    struct Case {
        int shown;
        int pages;
        std::vector<float> dots;
    };
    // Eight blocks make a page, so 9 need two. The dots stand 60 apart around x = 480: four pages
    // start at 480 - 1.5 * 60 = 390, two at 480 - 30 = 450. The case with all 32 must stay first,
    // because ShowOnly changes the screen file for the cases after it.
    const Case cases[] = {
        {32, 4, {390, 450, 510, 570}},
        {8, 1, {}},
        {9, 2, {450, 510}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.shown);
        if (each.shown != 32)
            ShowOnly(each.shown);
        // With all 32 the screen file still names the usual backend, so the extra one registered
        // here is not used.
        StartWithFew();
        // Drops what starting the game logged, so that the count of "page 0" below belongs to this
        // opening.
        log.clear();
        AchievementsScreen& screen = Open();
        EXPECT_EQ(screen.GetPageCount(), each.pages);
        EXPECT_EQ(static_cast<int>(Blocks().size()), each.shown);
        EXPECT_EQ(Scroll().GetContentSize().x, achievement_page_width * static_cast<float>(each.pages));
        EXPECT_EQ(Count("page 0"), 1);
        // A single page needs no paging: the dots and the arrow are hidden and no dot controls are
        // made.
        if (each.dots.empty()) {
            EXPECT_FALSE(Node("Dot").is_visible());
            EXPECT_FALSE(Node("DotActive").is_visible());
            EXPECT_FALSE(Node("ButtonLeft").is_visible());
            EXPECT_EQ(Unnamed("Dot"), 0);
            continue;
        }
        // One control for each page; the loop below relies on that, so a wrong count ends the test
        // here.
        ASSERT_EQ(Unnamed("Dot"), each.pages);
        for (int page = 0; page < each.pages; ++page) {
            EXPECT_FLOAT_EQ(screen.GetDotPosition(page).x, each.dots[static_cast<std::size_t>(page)]);
            EXPECT_FLOAT_EQ(screen.GetDotPosition(page).y, 70.0f);
        }
        EXPECT_TRUE(Node("ButtonLeft").is_visible());
        // The arrows move with the row of dots, 100 outside its ends: for four pages at 290 and
        // 670.
        EXPECT_FLOAT_EQ(Node("ButtonLeft").get_position().x, each.dots.front() - 100);
        EXPECT_FLOAT_EQ(Node("ButtonRight").get_position().x, each.dots.back() + 100);
    }
}

TEST_F(AchievementsScreenTest, BlocksStandInColumnsOfFourWithTheirPicturesAndFittedTexts)
{
    StartMenu();
    AchievementCollection& collection = AchievementCollection::Of(ThePlayer());
    // Set before the screen opens, so that the blocks are built with these two already achieved.
    collection.GetAt(0)->SetAchieved(true);
    collection.GetAt(9)->SetAchieved(true);
    Open();
    const std::vector<Scene*> blocks = Blocks();
    // Stops here on a wrong count, since the indexes below would run past the end.
    ASSERT_EQ(blocks.size(), 32u);
    // The template is gone from the screen.
    EXPECT_EQ(Current().GetRootNode()->find_node(norv::Atom("Achievement"), false), blocks.front());

    struct Place {
        int index;
        float x;
        float y;
        bool achieved;
    };
    // Block 31 is on page 3, in its second column and last row: x = 100 + 7 * 480 + 3 * 176 = 3988
    // and y = 500 - 3 * 110 = 170. Two columns and the extra 176 make 1136, so each page starts
    // one screen width after the last.
    const Place places[] = {{0, 100, 500, true},     {1, 100, 390, false},   {3, 100, 170, false},
                            {4, 580, 500, false},    {7, 580, 170, false},   {8, 1236, 500, false},
                            {9, 1236, 390, true},    {12, 1716, 500, false}, {31, 3988, 170, false}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.index);
        Scene& block = *blocks[static_cast<std::size_t>(place.index)];
        EXPECT_FLOAT_EQ(block.get_position().x, place.x);
        EXPECT_FLOAT_EQ(block.get_position().y, place.y);
        // An achievement not yet reached shows the "_off" picture: block 9 is achieved and 4 * 9 +
        // 4 = 40 wide, block 8 is not and 4 * 8 + 6 = 38 wide.
        EXPECT_EQ(PictureWidth(block), 4 * place.index + (place.achieved ? 4 : 6));
        EXPECT_EQ(text(TextPart(block, "Title").get_text()), text(collection.GetAt(place.index)->GetName()));
    }

    struct Fit {
        int index;
        const char* part;
        float size;
        bool shrunk;
    };
    // Texts over the limit shrink, and one that just fills it does not: a title 200 wide keeps
    // scale 1, while one 240 wide gets 200 / 240, about 0.83. A description 48 high gets 40 / 48,
    // the same.
    const Fit fits[] = {
        // "WhoWantstoBeaBillionaire": 240 wide; "ComeThroughUnscathed" 200.
        {23, "Title", 240, true},
        {31, "Title", 200, false},
        // "Overboard": three lines; "Rainbow" two.
        {5, "Description", 48, true},
        {3, "Description", 32, false},
    };
    for (const Fit& fit : fits) {
        SCOPED_TRACE(fit.index);
        auto& shown = TextPart(*blocks[static_cast<std::size_t>(fit.index)], fit.part);
        const bool title = std::string(fit.part) == "Title";
        // Titles are limited in width and descriptions in height. The measure leaves out the
        // node's scale, which is why it is multiplied in below.
        const float measured = title ? shown.get_text_width(shown.get_text()) : shown.get_text_height();
        EXPECT_FLOAT_EQ(measured, fit.size);
        const norv::math::Vector3<float> scale = shown.get_scale();
        const float expected = fit.shrunk ? (title ? 200.0f : 40.0f) / fit.size : 1.0f;
        // The scale is the same on all axes, so a shrunk text keeps its proportions.
        EXPECT_FLOAT_EQ(scale.x, expected);
        EXPECT_FLOAT_EQ(scale.y, expected);
        EXPECT_FLOAT_EQ(scale.z, expected);
        if (fit.shrunk) {
            EXPECT_FLOAT_EQ(measured * scale.x, title ? 200.0f : 40.0f);
        }
    }
}

TEST_F(AchievementsScreenTest, ItOpensOnTheFirstPageEveryTimeAndTheArrowsStopAtTheEnds)
{
    StartMenu();
    log.clear();
    AchievementsScreen* screen = &Open();
    // Fetches the scroll anew on each call, because the screen is left and opened again further
    // down.
    const auto page = [this] { return Scroll().GetCurrentPage().x; };
    // One click more than the three steps to the last page; the extra one must change nothing.
    for (int step = 0; step < 4; ++step)
        Click("ButtonRight");
    EXPECT_EQ(page(), 3);
    // The target jumps to 3 * 1136 = 3408 at once, while the movement takes time; hence the half
    // second before the dot is checked.
    EXPECT_FLOAT_EQ(Scroll().GetTarget().x, 3 * achievement_page_width);
    RunFor(0.5);
    // The active dot glides to the page's dot, just in front of it.
    EXPECT_FLOAT_EQ(Node("DotActive").get_position().x, screen->GetDotPosition(3).x);
    EXPECT_FLOAT_EQ(Node("DotActive").get_position().z, screen->GetDotPosition(3).z - 0.1f);
    EXPECT_FLOAT_EQ(Node("DotActive").get_scale().x, 1.0f);
    Click("ButtonLeft");
    EXPECT_EQ(page(), 2);
    // The one effect belongs to the menu button. The arrows log pages alone, and the fourth click
    // to the right logs nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"effect 0", "page 0", "page 1", "page 2", "page 3", "page 2"}));

    // Back to the menu and in again: the first page.
    Click("ButtonBack");
    ASSERT_EQ(Entry(), "Menu");
    log.clear();
    // The pointer is taken again, as the one from the first visit must not be used after leaving
    // the screen.
    screen = &Open();
    EXPECT_EQ(page(), 0);
    // Checked without running on, so the first page has to be in place at once and not scrolled
    // to.
    EXPECT_FLOAT_EQ(Scroll().GetOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(Node("DotActive").get_position().x, screen->GetDotPosition(0).x);
    EXPECT_NEAR(Node("DotActive").get_position().z, screen->GetDotPosition(0).z - 0.1f, 1e-5);
    Click("ButtonLeft");
    EXPECT_EQ(page(), 0);
    // The click to the left on the first page adds no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"effect 0", "page 0"}));
}

TEST_F(AchievementsScreenTest, BackReturnsToTheMenuBelowAndVisitsNeverGrowTheHistory)
{
    StartMenu();
    const MainMenuScreen* menu = &Menu();
    // Each visit must add one entry and take it off again; over 20 visits even one entry left
    // behind each time would show.
    const std::size_t depth = Manager().GetHistory().size();
    for (int visit = 0; visit < 20; ++visit) {
        Open();
        ASSERT_EQ(Manager().GetHistory().size(), depth + 1);
        log.clear();
        Click("ButtonBack");
        ASSERT_EQ(Entry(), "Menu");
        // The same object as before the visit: going back shows the menu that was waiting below
        // and does not build a new one.
        ASSERT_EQ(&Menu(), menu);
        EXPECT_EQ(log, std::vector<std::string>{"effect 0"});
    }
    EXPECT_EQ(Manager().GetHistory().size(), depth);
}

TEST_F(AchievementsScreenTest, AScreenWithoutAPartStopsNamingIt)
{
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* failure;
    };
    // Each case renames one part the screen looks up. The quotes belong to the search text, so
    // "Achievement" does not also match "AchievementOffset". Changing "scroll" to "Scroll" is
    // enough to lose it, as names are case-sensitive. A missing button is reported by the shared
    // button lookup, the other parts by OnSetup.
    const Case cases[] = {
        {"achievements.screen", "Name=\"ButtonRight\"", "Name=\"Right\"",
         "MenuScreen::GetButton: Unable to find key ButtonRight"},
        {"achievements.screen", "Name=\"scroll\"", "Name=\"Scroll\"",
         "AchievementsScreen::OnSetup: Unable to find key scroll"},
        {"achievements.scene", "Name=\"DotActive\"", "Name=\"Active\"",
         "AchievementsScreen::OnSetup: Node \"DotActive\" not found"},
        {"achievements.scene", "Name=\"TextSize\"", "Name=\"Size\"",
         "AchievementsScreen::OnSetup: Node \"TextSize\" not found"},
        {"achievements.scene", "Name=\"AchievementOffset\"", "Name=\"Offset\"",
         "AchievementsScreen::OnSetup: Node \"AchievementOffset\" not found"},
        {"achievements.scene", "Name=\"Achievement\"", "Name=\"Block\"",
         "AchievementsScreen::OnSetup: Node \"Achievement\" not found"},
        {"achievements.scene", "Name=\"Description\"", "Name=\"Text\"",
         "AchievementsScreen::OnSetup: Node \"Description\" not found"},
    };
    const std::string scene = app_.read("data/achievements/achievements.scene");
    const std::string screen = app_.read("data/achievements/achievements.screen");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.from);
        // Both files are put back first, or the changes of earlier cases would pile up and an
        // earlier missing part would be reported instead.
        Write("data/achievements/achievements.scene", scene);
        Write("data/achievements/achievements.screen", screen);
        const std::string file = std::string("data/achievements/") + each.file;
        std::string edited = app_.read(file);
        // The searched text must be in the file: otherwise replace throws std::out_of_range,
        // outside the try below, and the test fails.
        edited.replace(edited.find(each.from), std::string(each.from).size(), each.to);
        Write(file, edited);
        // Starts the game again on the edited files. It stays outside the try because the main
        // menu must still come up; the failure is due when the screen opens.
        StartMenu();
        try {
            Open();
            ADD_FAILURE() << "no norv::Gluck";
        } catch (const norv::Gluck& failure) {
            EXPECT_EQ(text(failure.get_where()) + ": " + text(failure.get_what()), each.failure);
        }
    }
}

} // namespace
