// The level map on its program folder, stepped as the program runs it: the
// plain main screen leads to it, and the player's level profiles are set
// before it is built.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/controls/scroll.h"
#include "game_screen_fixture.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/menus/level_pages.h"
#include "quobble/menus/level_select_screen.h"
#include "quobble/menus/zen_mode.h"

namespace {

using namespace game_screen_testing;
using Scene = norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;

constexpr int standard = LevelProfile::Standard;
constexpr int zen = LevelProfile::Zen;
// The game screen's width ("data/sizes.xml"): a page's.
constexpr float page_width = 1136;

// Tests choose a level list, then call OpenMap(), which starts the game if needed, prepares the
// player and builds the map. The helpers below find the map's copied nodes and code-made buttons,
// which have no names of their own to look up by.
class LevelSelectTest : public GameScreenTest {
protected:
    LevelSelectTest()
    {
        // Laid over the folder the base fixture prepared; files of the same name are overwritten,
        // so the level map's versions win.
        std::filesystem::copy(QUOBBLE_LEVEL_SELECT_TREE, app_.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        Forget();
    }
    ~LevelSelectTest() override { Forget(); }

    // The remembered pages and the mode flag live outside the game object and outlast a Stop(), so
    // they are cleared at both ends of a test to keep one test's page or mode from reaching the
    // next.
    static void Forget()
    {
        RememberedLevelPage(standard) = 0;
        RememberedLevelPage(zen) = 0;
        ZenModeSelected() = false;
    }

    // The level list of that many Standard levels (24, 25 or 120).
    void UseList(int levels) const
    {
        // Replaces the list file on disk. Tests that change the list under a running game call
        // Stop() before OpenMap(), so that a new game starts on the new file.
        Write("data/levels/levels.list", app_.read("data/levels/levels" + std::to_string(levels) + ".list"));
    }

    // The game on the main screen, the player changed, then the map of the
    // mode built.
    LevelSelectScreen& OpenMap(int mode = standard, const std::function<void(LevelManager&)>& change = {})
    {
        // A running game is reused, which lets a test open the map twice with the same player; a
        // test that wants a new game calls Stop() first.
        if (game_ == nullptr)
            Start();
        // A map already showing is left for the main screen first, so that the changes are made
        // with no map up and the next exit builds a new one. Two frames let the exit be carried
        // out.
        if (Entry() == "Map") {
            Manager().ExitReplacing("Menu", false);
            Run(2);
        }
        if (change)
            change(ThePlayer().GetLevels());
        // Set before the exit, because the map takes its mode from this flag when it is built.
        ZenModeSelected() = mode == zen;
        Manager().ExitReplacing("Map", false);
        Run(2);
        return Map();
    }
    LevelSelectScreen& Map() const
    {
        auto* map = dynamic_cast<LevelSelectScreen*>(Current().GetBackend());
        // Callers get a reference, so a wrong current screen is raised here as an error instead of
        // ending in a null dereference later.
        if (map == nullptr)
            throw norv::Gluck("LevelSelectTest::Map", "The current screen is not the level map");
        return *map;
    }
    game::controls::ScrollImpl& Scroll() const
    {
        return game::controls::control_cast<game::controls::Scroll>(
                   Current().GetControls().FindControl(norv::Atom("scroll")))
            ->GetScrollImpl();
    }

    // The clone of "LevelButton" showing that number, or null.
    Scene* LevelNode(int number) const
    {
        // A level's node is found by the number written on it, not by its order among the
        // children. The result is null for a level that has no place on the map, which some tests
        // check for.
        Scene& root = Node("ButtonsRoot");
        for (Scene* child : root.get_children()) {
            // The template stands under the same root and has a number label too, so it must not
            // be taken for a level.
            if (child == &Node("LevelButton"))
                continue;
            auto* label = norv::lib3d::node::node_cast<norv::lib3d::node::Text>(
                child->find_node(norv::Atom("ButtonNumber"), false));
            if (label != nullptr && text(label->get_text()) == std::to_string(number))
                return child;
        }
        return nullptr;
    }
    Scene& Child(int number, const char* name) const
    {
        // The level must have a node and the node a child of that name: neither lookup is checked.
        return *LevelNode(number)->find_node(norv::Atom(name), false);
    }
    std::string ChildText(int number, const char* name) const
    {
        // The cast is unchecked, so the name must be that of a text node.
        return text(static_cast<norv::lib3d::node::Text&>(Child(number, name)).get_text());
    }
    // The code-made button of the level's node.
    game::controls::Button* LevelButton(int number) const
    {
        // The buttons made in code have no names, so the one wanted is recognised by sharing the
        // level's node. Call it for a level that is on the map.
        const Scene* node = LevelNode(number);
        for (const auto& control : Current().GetControls().GetControls()) {
            if (control->GetImpl() != nullptr && control->GetImpl()->GetNode() == node)
                return game::controls::control_cast<game::controls::Button>(control.get());
        }
        return nullptr;
    }
    // Controls without a name of their own whose node is named so.
    int Unnamed(const char* node) const
    {
        int count = 0;
        // The empty name tells the buttons made in code from those of the screen file: the file's
        // own "LevelButton" control has a name and is not counted.
        for (const auto& control : Current().GetControls().GetControls())
            count += control->GetName().get_name().empty() && control->GetNodeName() == node ? 1 : 0;
        return count;
    }
    // Which of the three type pictures of its strip the shown sprite draws,
    // once drawn: 0 "level_select_land", 1 "water", 2 "night".
    int Frame(Scene& node, int frames = 3) const
    {
        // The texture coordinates are filled in when the sprite is drawn, so a render has to come
        // first.
        game_->render();
        // The left edge times the number of frames gives the frame, and the half rounds it: for
        // the third of three, 0.6667 * 3 + 0.5 = 2.5, cut to 2. The node must be a sprite.
        return static_cast<int>(static_cast<Sprite&>(node).get_record().texture_coordinates[0].x * frames + 0.5f);
    }
    void ClickNode(Scene& node)
    {
        // Clicks the middle of the sprite where it stands in the world, so scrolling and parent
        // offsets are taken into account.
        const auto rect = static_cast<Sprite&>(node).get_world_rect();
        ClickAt(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }
    // Typed as characters through the window's messages.
    void Type(const std::string& letters)
    {
        for (const char letter : letters)
            game_->handle_message(norv::platform::wm_char, static_cast<unsigned char>(letter), 1);
        game_->Step();
    }
};

struct PageCase {
    int levels;
    int pages;
    // The x of each page's dot from left to right, empty when a single page shows no dots.
    std::vector<float> dots;
};

TEST_F(LevelSelectTest, PagesDotsAndArrows)
{
    const PageCase cases[] = {
        {24, 1, {}},
        {25, 2, {450, 510}},
        {120, 5, {360, 420, 480, 540, 600}},
    };
    for (const PageCase& each : cases) {
        SCOPED_TRACE(each.levels);
        UseList(each.levels);
        // Ends the game of the previous case, so that OpenMap() starts one that reads the list
        // just written.
        Stop();
        LevelSelectScreen& map = OpenMap();
        EXPECT_EQ(map.GetPageCount(), each.pages);
        EXPECT_EQ(Unnamed("LevelButton"), each.levels);
        // The scrolled content is one screen wide per page: five pages make 5 * 1136 = 5680.
        EXPECT_EQ(Scroll().GetContentSize().x, page_width * static_cast<float>(each.pages));
        if (each.dots.empty()) {
            EXPECT_FALSE(Node("Dot").is_visible());
            EXPECT_FALSE(Node("DotActive").is_visible());
            EXPECT_EQ(Unnamed("Dot"), 0);
            continue;
        }
        ASSERT_EQ(Unnamed("Dot"), each.pages);
        for (int page = 0; page < each.pages; ++page) {
            // Dots stand 60 apart, centred on 480: two at 450 and 510, five from 360 to 600.
            EXPECT_FLOAT_EQ(map.GetDotPosition(page).x, each.dots[static_cast<std::size_t>(page)]);
            EXPECT_FLOAT_EQ(map.GetDotPosition(page).y, 70.0f);
        }
        EXPECT_TRUE(Node("ButtonLeft").is_visible());
        // The arrows stand 100 outside the first and last dot, so they move apart as pages are
        // added: at 350 and 610 for two pages, 260 and 700 for five.
        EXPECT_FLOAT_EQ(Node("ButtonLeft").get_position().x, each.dots.front() - 100);
        EXPECT_FLOAT_EQ(Node("ButtonRight").get_position().x, each.dots.back() + 100);
        EXPECT_FLOAT_EQ(Node("ButtonRight").get_position().y, 70.0f);
    }
}

TEST_F(LevelSelectTest, GridPlacesAndAnEmptyPlace)
{
    // Level 3 left out of the list: its place stays empty.
    std::string list = app_.read("data/levels/levels25.list");
    // The search starts at level 3's element and the erase runs through its line break, so the
    // whole entry goes and the others are untouched.
    const std::size_t at = list.find("<Level Number=\"3\"");
    list.erase(at, list.find('\n', at) + 1 - at);
    Write("data/levels/levels.list", list);
    OpenMap();
    struct Place {
        int number;
        float x;
        float y;
    };
    // A page has 6 columns 120 apart and 4 rows 110 apart. Level 8 is index 7: column 1, row 1, so
    // (120, -110). Level 24 is in the last column and row, at (600, -330), and level 25 begins the
    // next page, 1136 to the right.
    const Place places[] = {{1, 0, 0}, {2, 120, 0}, {4, 360, 0}, {6, 600, 0}, {7, 0, -110},
                            {8, 120, -110}, {24, 600, -330}, {25, page_width, 0}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.number);
        ASSERT_NE(LevelNode(place.number), nullptr);
        EXPECT_FLOAT_EQ(LevelNode(place.number)->get_position().x, place.x);
        EXPECT_FLOAT_EQ(LevelNode(place.number)->get_position().y, place.y);
    }
    EXPECT_EQ(LevelNode(3), nullptr);
    EXPECT_EQ(Unnamed("LevelButton"), 24);
    // Pages reach the highest number, so level 25 keeps its place.
    EXPECT_EQ(Map().GetPageCount(), 2);
    // The template is hidden and out of play.
    EXPECT_FALSE(Node("LevelButton").is_visible());
    // Hiding the node is not enough: the template's button must be disabled too, or it could still
    // take a click.
    EXPECT_FALSE(Button("LevelButton").IsEnabled());
}

TEST_F(LevelSelectTest, NumbersOffTheGridAndRepeatedOnes)
{
    struct Case {
        const char* from;
        const char* to;
        int pages;
        int buttons;
    };
    // At 24 to a page, number 1,000,000 would ask for 41,667 pages; the list's 25 entries cap it
    // at 25. Zero and negative numbers get no place and leave 24 as the highest number, hence one
    // page.
    const Case cases[] = {
        // A number far beyond the others: never more pages than levels,
        // and no place for it.
        {"Number=\"25\"", "Number=\"1000000\"", 25, 24},
        {"Number=\"25\"", "Number=\"0\"", 1, 24},
        {"Number=\"25\"", "Number=\"-3\"", 1, 24},
        // A repeated number shows its first level once.
        {"Number=\"25\"", "Number=\"24\"", 1, 24},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.to);
        // Read afresh from the untouched 25-level list, so the edits of earlier cases do not add
        // up.
        std::string list = app_.read("data/levels/levels25.list");
        list.replace(list.find(each.from), std::string(each.from).size(), each.to);
        Write("data/levels/levels.list", list);
        Stop();
        EXPECT_EQ(OpenMap().GetPageCount(), each.pages);
        EXPECT_EQ(Unnamed("LevelButton"), each.buttons);
    }
}

TEST_F(LevelSelectTest, LockedAndUnlockedLevels)
{
    UseList(25);
    // Level 3 is unlocked by hand; level 1 is open on a fresh player, and levels 2 and 25 stay
    // locked.
    OpenMap(standard, [](LevelManager& levels) { levels.GetLevelProfile(3).locked = false; });
    struct Look {
        int number;
        bool locked;
        const char* type;
    };
    const Look looks[] = {{1, false, "land"}, {2, true, nullptr}, {3, false, "night"}, {25, true, nullptr}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.number);
        // The chain and the type picture exclude each other, and the button is enabled exactly
        // when the chain is hidden. The number is shown in both states.
        EXPECT_EQ(Child(look.number, "ButtonChain").is_visible(), look.locked);
        EXPECT_EQ(Child(look.number, "LevelType").is_visible(), !look.locked);
        EXPECT_EQ(LevelButton(look.number)->IsEnabled(), !look.locked);
        EXPECT_EQ(ChildText(look.number, "ButtonNumber"), std::to_string(look.number));
    }
    // The type pictures: "level_select_land", "water" and "night" in turn.
    EXPECT_EQ(Frame(Child(1, "LevelType")), 0);
    EXPECT_EQ(Frame(Child(3, "LevelType")), 2);

    // A locked level is not hit: the click reaches nothing.
    ClickNode(*LevelNode(2));
    // Two frames are enough for an exit to be carried out elsewhere in these tests, so still being
    // on the map shows that no exit was asked for.
    Run(2);
    EXPECT_EQ(Entry(), "Map");
    EXPECT_EQ(CurrentLevelProfile, nullptr);
}

TEST_F(LevelSelectTest, ScoresAreColouredByMode)
{
    struct Case {
        int mode;
        float red;
        float green;
        float blue;
    };
    // Standard scores are dark blue and Zen scores white. Level 1's score also checks the
    // thousands separators, and level 2's score of 0 checks that an empty score is hidden.
    for (const Case& each : {Case{standard, 0.03f, 0.24f, 0.4f}, Case{zen, 1, 1, 1}}) {
        SCOPED_TRACE(each.mode);
        Stop();
        OpenMap(each.mode, [&each](LevelManager& levels) {
            levels.GetLevelProfile(1, each.mode).score = 1234567;
            levels.GetLevelProfile(2, each.mode).score = 0;
        });
        auto& score = static_cast<norv::lib3d::node::Text&>(Child(1, "ButtonScore"));
        EXPECT_TRUE(score.is_visible());
        EXPECT_EQ(ChildText(1, "ButtonScore"), "1,234,567");
        norv::math::Vector3<float> colour;
        ASSERT_TRUE(score.get_attribute(norv::Atom("Color"), colour));
        EXPECT_NEAR(colour.x, each.red, 1e-6);
        EXPECT_NEAR(colour.y, each.green, 1e-6);
        EXPECT_NEAR(colour.z, each.blue, 1e-6);
        EXPECT_FALSE(Child(2, "ButtonScore").is_visible());
    }
}

TEST_F(LevelSelectTest, ClickingALevelStartsIt)
{
    UseList(25);
    OpenMap();
    // Drops what starting the game and opening the map logged, so the comparison below covers the
    // click and what follows it.
    log.clear();
    ClickNode(*LevelNode(1));
    // The profile is chosen by the click itself, ahead of the frames that bring up the game
    // screen. It is compared by address: the player's own profile must be used, not a copy, for a
    // score to be kept.
    EXPECT_EQ(CurrentLevelProfile, &ThePlayer().GetLevels().GetLevelProfile(1));
    Run(2);
    EXPECT_EQ(Entry(), "Game");
    const std::vector<std::string> expected = {"effect 0", "music data/music/main_theme", "start 1 0 win"};
    EXPECT_EQ(log, expected);
}

TEST_F(LevelSelectTest, TotalScoreOfTheModeAndTheBestNeverFalls)
{
    struct Case {
        int mode;
        int stored_best;
        const char* label;
        int best;
    };
    // The label shows the current total, 1000 + 234 or 50 + 20, while the stored best becomes the
    // larger of the two: 1,234 replaces 0, but 5,000 stays.
    const Case cases[] = {
        {standard, 0, "1,234", 1234},
        {standard, 5000, "1,234", 5000},
        {zen, 0, "70", 70},
        {zen, 100, "70", 100},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.mode) + " " + std::to_string(each.stored_best));
        Stop();
        OpenMap(each.mode, [&each](LevelManager& levels) {
            levels.GetLevelProfile(1).score = 1000;
            levels.GetLevelProfile(2).score = 234;
            levels.GetLevelProfile(1, zen).score = 50;
            levels.GetLevelProfile(2, zen).score = 20;
            Player& player = PlayerManager::Instance().GetCurrentPlayer();
            // The mode not being tested has its best set to 0, although its levels do have scores,
            // so a best raised in the wrong mode would show.
            player.SetBestStandardTotal(each.mode == standard ? each.stored_best : 0);
            player.SetBestZenTotal(each.mode == zen ? each.stored_best : 0);
        });
        EXPECT_EQ(Text("ScoreLabel"), each.label);
        const Player& player = ThePlayer();
        EXPECT_EQ(each.mode == zen ? player.GetBestZenTotal() : player.GetBestStandardTotal(), each.best);
        // The other mode's best is not touched.
        EXPECT_EQ(each.mode == zen ? player.GetBestStandardTotal() : player.GetBestZenTotal(), 0);
    }
}

TEST_F(LevelSelectTest, EachModeRemembersItsPage)
{
    UseList(120);
    OpenMap(standard);
    Click("ButtonRight");
    Click("ButtonRight");
    // Gives the scrolling time to come to rest before the page is read.
    RunFor(2);
    EXPECT_EQ(Scroll().GetCurrentPage().x, 2);
    EXPECT_EQ(RememberedLevelPage(standard), 2);
    Click("ButtonBack");
    Run(2);
    EXPECT_EQ(Entry(), "Main");

    // Zen's 24 levels are one page: no dots, page 0.
    OpenMap(zen);
    // The five Standard pages and the remembered page 2 must not carry over: Zen counts its own
    // levels and keeps its own page.
    EXPECT_EQ(Map().GetPageCount(), 1);
    EXPECT_EQ(Scroll().GetCurrentPage().x, 0);
    EXPECT_EQ(RememberedLevelPage(zen), 0);

    OpenMap(standard);
    EXPECT_EQ(Scroll().GetCurrentPage().x, 2);
    // Only the frames of OpenMap() have run, so the map starts at the remembered page, at 2 * 1136
    // = 2272, without scrolling there from page 0.
    EXPECT_FLOAT_EQ(Scroll().GetOffset().x, 2 * page_width);
    // The left arrow and a dot page back.
    Click("ButtonLeft");
    RunFor(2);
    EXPECT_EQ(RememberedLevelPage(standard), 1);
    // The node found under the name "Dot" is the first page's dot, so the click leads from page 1
    // to page 0.
    ClickNode(Node("Dot"));
    RunFor(2);
    EXPECT_EQ(RememberedLevelPage(standard), 0);
    EXPECT_FLOAT_EQ(Scroll().GetOffset().x, 0.0f);
}

TEST_F(LevelSelectTest, ARememberedPageBeyondTheListShowsItsLastPage)
{
    UseList(25);
    // Twenty-five levels have pages 0 and 1. The remembered 4 is brought down to 1, and the stored
    // value is corrected with it.
    RememberedLevelPage(standard) = 4;
    OpenMap();
    EXPECT_EQ(Scroll().GetCurrentPage().x, 1);
    EXPECT_EQ(RememberedLevelPage(standard), 1);
}

// Over its dot from the first frame drawn: at the dot's own depth the two
// would be drawn in the order their textures were made.
TEST_F(LevelSelectTest, TheActiveDotStartsInFrontOfTheRememberedPagesDot)
{
    UseList(25);
    // Set before the map is built, since the active dot takes its starting place from the
    // remembered page.
    RememberedLevelPage(standard) = 1;
    LevelSelectScreen& map = OpenMap();
    EXPECT_FLOAT_EQ(Node("DotActive").get_position().x, map.GetDotPosition(1).x);
    EXPECT_NEAR(Node("DotActive").get_position().z, map.GetDotPosition(1).z - 0.1f, 1e-5);
}

TEST_F(LevelSelectTest, TheActiveDotShrinksMovesAndGrows)
{
    UseList(25);
    OpenMap();
    // Lets the opening of the map settle, so the samples below see just the movement the click
    // causes.
    RunFor(1);
    Click("ButtonRight");
    Scene& active = Node("DotActive");
    struct Sample {
        // Time since the previous sample, not since the click: the checks fall about 0.1, 0.15 and
        // 0.25 s after it. The dot shrinks to 0.4 in place, moves from 450 to 510 while small,
        // then grows back to 1.
        double after;
        float scale;
        float x;
    };
    // The click's frame ran 1/64 s of the shrinking already.
    const Sample samples[] = {{0.1 - step, 0.4f, 450}, {0.05, 0.4f, 510}, {0.1, 1.0f, 510}};
    for (const Sample& sample : samples) {
        RunFor(sample.after);
        SCOPED_TRACE(sample.x);
        EXPECT_NEAR(active.get_scale().x, sample.scale, 1e-4);
        EXPECT_NEAR(active.get_position().x, sample.x, 1e-3);
    }
    // After the move the active dot must still lie 0.1 in front of the plain dots, so the
    // animation may not lose its depth.
    EXPECT_NEAR(active.get_position().z, Node("Dot").get_position().z - 0.1f, 1e-5);
}

TEST_F(LevelSelectTest, TheUnlockAllCheatAndItsEnd)
{
    UseList(25);
    // A score already there, to show that the code overwrites it.
    OpenMap(standard, [](LevelManager& levels) { levels.GetLevelProfile(1).score = 300; });
    Type("dumplevro");
    LevelManager& levels = ThePlayer().GetLevels();
    // The lowest number gets "ZenPrice"; the others a score of 100 to show
    // the next time.
    EXPECT_EQ(levels.GetLevelProfile(1).score, 500000);
    // Level 1's label changes at once, while the labels of the other levels stay hidden although
    // their profiles now hold 100.
    EXPECT_EQ(ChildText(1, "ButtonScore"), "500,000");
    for (int number = 1; number <= 25; ++number) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(levels.GetLevelProfile(number).locked);
        // The nodes and buttons of the map on screen change along with the profiles, so the levels
        // can be played without opening the map again.
        EXPECT_FALSE(Child(number, "ButtonChain").is_visible());
        EXPECT_TRUE(Child(number, "LevelType").is_visible());
        EXPECT_TRUE(LevelButton(number)->IsEnabled());
        if (number > 1) {
            EXPECT_EQ(levels.GetLevelProfile(number).score, 100);
            EXPECT_FALSE(Child(number, "ButtonScore").is_visible());
        }
    }
    // Zen levels are not the map's.
    EXPECT_EQ(levels.GetLevelProfile(2, zen).score, 0);
    // Level 2 now starts.
    ClickNode(*LevelNode(2));
    Run(2);
    EXPECT_EQ(Entry(), "Game");

    // With the map gone the code does nothing.
    levels.GetLevelProfile(1).score = 7;
    Type("dumplevro");
    EXPECT_EQ(levels.GetLevelProfile(1).score, 7);
}

TEST_F(LevelSelectTest, BackAndStoreLeaveByTheirExits)
{
    UseList(25);
    OpenMap();
    log.clear();
    Click("storeButton");
    Run(2);
    EXPECT_EQ(Entry(), "Store");
    // Returns to the map because the exit to the store left it in the history; the pop takes that
    // entry out again.
    Manager().Exit("#Pop");
    Run(2);
    EXPECT_EQ(Entry(), "Map");
    Click("ButtonBack");
    Run(2);
    EXPECT_EQ(Entry(), "Main");
    // One for each of the two buttons clicked; the pop is asked of the manager directly and makes
    // no sound.
    EXPECT_EQ(Count("effect 0"), 2);
    EXPECT_EQ(Manager().GetHistory().size(), 0u);
}

// The sign stands in the place after the last level of the mode, its words
// 20 above it; a full last page leaves it no place.
TEST_F(LevelSelectTest, TheSignStandsAfterTheLastLevelOnTheLastPage)
{
    struct Case {
        int list;
        int mode;
        bool shown;
        // Read only when the sign is shown; the hidden cases leave both coordinates at 0.
        float x;
        float y;
    };
    const Case cases[] = {
        // Level 25 at 180 on the second page; the sign one column on.
        {25, standard, true, 180 + page_width + 120, 500},
        // Zen levels 1 to 3: the fourth place.
        {25, zen, true, 180 + 3 * 120, 500},
        {24, standard, false, 0, 0},
        {120, standard, false, 0, 0},
        // Levels 1 to 24 of the Zen list fill its first page.
        {120, zen, false, 0, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.list) + (each.mode == zen ? " zen" : " standard"));
        UseList(each.list);
        Stop();
        OpenMap(each.mode);
        Scene& sign = Node("MoreLevelsPicture");
        Scene& words = Node("MoreLevels");
        EXPECT_EQ(sign.is_visible(), each.shown);
        EXPECT_EQ(words.is_visible(), each.shown);
        // A hidden sign has no set place, so its position is not checked.
        if (!each.shown)
            continue;
        EXPECT_FLOAT_EQ(sign.get_position().x, each.x);
        EXPECT_FLOAT_EQ(sign.get_position().y, each.y);
        EXPECT_FLOAT_EQ(sign.get_position().z, -0.4f);
        EXPECT_FLOAT_EQ(words.get_position().x, each.x);
        // The words are moved together with the sign and keep their distance of 20 above it.
        EXPECT_FLOAT_EQ(words.get_position().y, each.y + 20);
    }
}

TEST_F(LevelSelectTest, EachModeHasItsOwnDecorations)
{
    UseList(25);
    // With the Zen file gone, the Standard map still builds, so it does not read that file; the
    // Zen map then fails and names it.
    Remove("data/decorations/zenlevelmap.xml");
    OpenMap(standard);
    EXPECT_EQ(Entry(), "Map");
    // The value that stays if nothing is thrown, so the comparison fails with a readable word.
    std::string resource = "built";
    try {
        // The map is built during the frames OpenMap() runs, so the failure comes out of this
        // call.
        OpenMap(zen);
    } catch (const norv::GluckBadResource& gluck) {
        resource = text(gluck.get_resource().get_text());
    }
    EXPECT_EQ(resource, "data/decorations/zenlevelmap.xml");
}

// What the screen file lacks, and how the map fails as it starts.
struct Missing {
    // A file name under "data/map", in which the first match of the second field is replaced by
    // the third. The last field is the expected error as "WHERE: WHAT".
    const char* file;
    const char* from;
    const char* to;
    const char* failure;
};

TEST_F(LevelSelectTest, AScreenFileThatLacksAPartFailsNamingIt)
{
    // Missing buttons are reported by the shared button lookup, while other controls and nodes are
    // reported by the map's own setup. Names are case-sensitive: "Scroll" does not pass for
    // "scroll".
    const Missing cases[] = {
        {"map.screen", "Name=\"storeButton\"", "Name=\"store\"", "MenuScreen::GetButton: Unable to find key storeButton"},
        {"map.screen", "Name=\"ButtonRight\"", "Name=\"Right\"", "MenuScreen::GetButton: Unable to find key ButtonRight"},
        {"map.screen", "Name=\"scroll\"", "Name=\"Scroll\"", "LevelSelectScreen::OnSetup: Unable to find key scroll"},
        {"map.screen", "Name=\"LevelButton\"", "Name=\"Level\"",
         "LevelSelectScreen::OnSetup: Unable to find key LevelButton"},
        {"map.scene", "Name=\"ScoreLabel\"", "Name=\"Score\"", "LevelSelectScreen::OnSetup: Node \"ScoreLabel\" not found"},
        {"map.scene", "Name=\"DotActive\"", "Name=\"Active\"", "LevelSelectScreen::OnSetup: Node \"DotActive\" not found"},
        {"map.scene", "Name=\"ButtonsOffset\"", "Name=\"Offset\"",
         "LevelSelectScreen::OnSetup: Node \"ButtonsOffset\" not found"},
        {"map.scene", "Name=\"ButtonChain\"", "Name=\"Chain\"", "LevelSelectScreen::OnSetup: Node \"ButtonChain\" not found"},
        {"map.scene", "Name=\"LevelType\"", "Name=\"Type\"", "LevelSelectScreen::OnSetup: Node \"LevelType\" not found"},
    };
    UseList(25);
    for (const Missing& each : cases) {
        SCOPED_TRACE(each.failure);
        Stop();
        // Restores the map's files before each case, so that a part removed earlier is back and
        // the new gap is the one reported.
        std::filesystem::copy(QUOBBLE_LEVEL_SELECT_TREE "/data/map", std::filesystem::path(app_.path()) / "data/map",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        const std::string file = std::string("data/map/") + each.file;
        std::string content = app_.read(file);
        const std::size_t at = content.find(each.from);
        // Makes sure the text to change is there; the edit cannot be made at a position that was
        // not found.
        ASSERT_NE(at, std::string::npos);
        content.replace(at, std::string(each.from).size(), each.to);
        Write(file, content);
        std::string failure = "built";
        try {
            OpenMap();
        } catch (const norv::Gluck& gluck) {
            failure = text(gluck.get_where()) + ": " + text(gluck.get_what());
        }
        EXPECT_EQ(failure, each.failure);
    }
}

} // namespace
