// The leaderboards' rows in the visits fixture's scene: the table of its
// program folder ranked with the local players' totals, each row a copy of
// the scene's "Score" placed by "ScoreOffset".

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/core/code_page.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "profile_fixture.h"
#include "quobble/kit/game_events.h"
#include "quobble/menus/leaderboard_rows.h"
#include "quobble/menus/leaderboard_table.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"

namespace {

using Lines = std::vector<std::string>;
using norv::lib3d::node::Node;
using norv::lib3d::node::Text;

// The place handed to MakeLeaderboardRows, which it reports as the origin of a failure; the last
// test compares the caught error with it.
constexpr const char* where = "LeaderboardsScreen::OnSetup";

std::string Plain(const norv::WString& text)
{
    norv::String narrow;
    norv::convert::to_narrow(text, narrow);
    return {narrow.begin(), narrow.end()};
}

class LeaderboardRowsTest : public ProfileFiles {
protected:
    // Both files are copied into the test's own program folder, so a test can overwrite the scene
    // without touching the source tree. The reset makes the table be read again from this folder
    // instead of being kept from an earlier test.
    LeaderboardRowsTest()
    {
        for (const char* name : {"data/leaderboards/leaderboards.xml", "data/menus/leaderboards.scene"})
            Write(name, ReadFileBytes(std::string(QUOBBLE_VISITS_TREE "/") + name));
        LeaderboardTable::Reset();
        // Records a row as "MODE VALUE TEXT", for example "0 12,345 1. Gus", in the order the rows
        // are made. The handler holds this fixture's address, so it must not outlive it.
        GameEvents::Get().leaderboard_row = [this](int mode, const std::string& value, const std::string& text) {
            rows.push_back(std::to_string(mode) + " " + value + " " + text);
        };
    }
    ~LeaderboardRowsTest() override
    {
        // Default events replace the handler while the rows vector still exists; a later row event
        // would otherwise write into a destroyed fixture.
        GameEvents::Get() = GameEvents();
        LeaderboardTable::Reset();
    }

    static bool Load(Node& root)
    {
        return norv::lib3d::node::load_scene_into(root, norv::FilesystemString("data/menus/leaderboards.scene", true));
    }
    // The scene as the screen loads it, with its rows made.
    void Make()
    {
        // A failed assertion returns from Make() alone, so the calling test runs on and its own
        // checks then compare against empty rows.
        ASSERT_TRUE(Load(root_));
        MakeLeaderboardRows(root_, where);
    }
    // A player of that name with the scores of its Standard levels 1-3 and
    // its Zen level 1.
    static void AddPlayer(const char* name, std::vector<int> standard, int zen)
    {
        // The position returned by AddPlayer picks the new player. The ranked Standard total is
        // the sum of the level scores: Ann's 300, 300 and 250 rank as 850. The vector is indexed
        // unchecked, so it must hold three scores.
        PlayerManager& players = PlayerManager::Instance();
        Player& player = players.GetPlayer(players.AddPlayer(name));
        for (int number = 1; number <= 3; ++number)
            player.GetLevels().GetLevelProfile(number).score = standard[static_cast<std::size_t>(number - 1)];
        player.GetLevels().GetLevelProfile(1, LevelProfile::Zen).score = zen;
    }
    // Each row of the scene: "NAME VALUE at X Y".
    Lines Scene()
    {
        Lines lines;
        // Rows are direct children named "Score", as the template is, so a template left in the
        // scene would add a line here. Both texts are dereferenced at once and must exist in each
        // row.
        for (Node* child : root_.get_children()) {
            if (child->get_name() != norv::Atom("Score"))
                continue;
            auto& name = *norv::lib3d::node::node_cast<Text>(child->find_node(norv::Atom("Name"), false));
            auto& value = *norv::lib3d::node::node_cast<Text>(child->find_node(norv::Atom("Value"), false));
            char at[48];
            // %g drops trailing zeros, so a position of -300.0 prints as -300, and two such
            // numbers fit the buffer with room to spare.
            std::snprintf(at, sizeof at, " at %g %g", child->get_position().x, child->get_position().y);
            lines.push_back(Plain(name.get_text()) + " " + Plain(value.get_text()) + at);
        }
        return lines;
    }

    // What scenes with texts load through.
    norv::animate::Soul::Creator souls_;
    norv::lib3d::node::EngineNodeTypes types_;
    norv::lib3d::node::TextLibrary text_library_;
    norv::lib3d::node::TextNodeTypes text_types_;
    // Declared after the node types and the text library, so it is destroyed before them and its
    // nodes go while what they were loaded through still exists.
    norv::lib3d::node::RootNode root_{norv::Atom("LeaderboardsRoot")};
    Lines rows;
};

TEST_F(LeaderboardRowsTest, TheTableAloneFillsSixStandardRowsAndTheZenRowsThatExist)
{
    Make();
    EXPECT_EQ(rows, (Lines{"0 12,345 1. Gus", "0 1,000 2. Bea", "0 900 3. Dot", "0 800 4. Cy", "0 800 5. Eli",
                           "0 600 6. Ada", "1 3,000 1. Zed", "1 1,500 2. Zoe"}));
    // Standard rows stand at x -300 and Zen rows at x 0, each 50 below the one before: the sixth
    // Standard row is at 200 - 5 * 50 = -50.
    EXPECT_EQ(Scene(), (Lines{"1. Gus 12,345 at -300 200", "2. Bea 1,000 at -300 150", "3. Dot 900 at -300 100",
                              "4. Cy 800 at -300 50", "5. Eli 800 at -300 0", "6. Ada 600 at -300 -50",
                              "1. Zed 3,000 at 0 200", "2. Zoe 1,500 at 0 150"}));
}

TEST_F(LeaderboardRowsTest, LocalTotalsAreRankedInPerModeAndTheCurrentPlayerStays)
{
    // "Player" (fresh, 0 and 0) is listed in neither mode.
    AddPlayer("Ann", {300, 300, 250}, 2000);
    // Bob's 20,000 goes above Gus, and with Ann's 850 it pushes Eli and Ada out of the six rows.
    AddPlayer("Bob", {20000, 0, 0}, 0);
    // Cat appears in neither mode: 100 is below the sixth Standard row, and 1,500 only ties with
    // Zoe, the last Zen record, so it would come after the end of the table.
    AddPlayer("Cat", {100, 0, 0}, 1500);
    PlayerManager::Instance().SetCurrentPosition(2);
    Make();
    EXPECT_EQ(rows, (Lines{"0 20,000 1. Bob", "0 12,345 2. Gus", "0 1,000 3. Bea", "0 900 4. Dot", "0 850 5. Ann",
                           "0 800 6. Cy", "1 3,000 1. Zed", "1 2,000 2. Ann", "1 1,500 3. Zoe"}));
    EXPECT_EQ(PlayerManager::Instance().GetCurrentPosition(), 2);
}

TEST_F(LeaderboardRowsTest, TheTemplateGoesAndAMissingPartStops)
{
    Make();
    // Eight rows and no template.
    EXPECT_EQ(Scene().size(), 8u);

    const std::string scene = ReadFileBytes(std::string(QUOBBLE_VISITS_TREE "/data/menus/leaderboards.scene"));
    for (const char* part : {"Score", "ScoreOffset", "Name", "Value"}) {
        std::string broken = scene;
        // The closing quote is part of the search, so "Score" does not match "ScoreOffset".
        const std::string from = std::string("Name=\"") + part + "\"";
        broken.replace(broken.find(from), from.size(), "Name=\"Gone\"");
        Write("data/menus/leaderboards.scene", broken);
        // A fresh root for each part, so nodes loaded in an earlier pass cannot stand in for the
        // renamed one. The scene itself still loads; the missing name is noticed when the rows are
        // made.
        norv::lib3d::node::RootNode root(norv::Atom("LeaderboardsRoot"));
        ASSERT_TRUE(Load(root));
        try {
            MakeLeaderboardRows(root, where);
            ADD_FAILURE() << part;
        } catch (const norv::Gluck& gluck) {
            EXPECT_EQ(std::string(gluck.get_where().begin(), gluck.get_where().end()), where);
            EXPECT_EQ(std::string(gluck.get_what().begin(), gluck.get_what().end()),
                      std::string("Node \"") + part + "\" not found");
        }
    }
}

} // namespace
