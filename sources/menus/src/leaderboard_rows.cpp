/*
 * Builds the leaderboard rows of both modes from one template node. For each mode the players'
 * totals are ranked among the table's own records, and each resulting row is duplicated, placed,
 * filled in and, if someone listens, reported. The template is deleted at the end, so the function
 * can run only once on a given tree.
 */
#include "quobble/menus/leaderboard_rows.h"

#include <string>
#include <vector>

#include "norv/lib3d/node/text.h"
#include "quobble/kit/format_number.h"
#include "quobble/kit/game_events.h"
#include "quobble/menus/leaderboard_table.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/screen_parts.h"

namespace {

// Every player's total of the mode, in the list's order.
std::vector<LeaderboardRecord> PlayerTotals(int mode)
{
    std::vector<LeaderboardRecord> totals;
    for (const auto& player : PlayerManager::Instance().GetPlayers())
        totals.push_back({player->GetName(), player->GetLevels().GetTotalScore(mode)});
    return totals;
}

std::string Plain(const norv::String& text)
{
    return {text.begin(), text.end()};
}

} // namespace

void MakeLeaderboardRows(norv::lib3d::node::Node& root, const char* where)
{
    const LeaderboardTable& table = LeaderboardTable::Instance();
    norv::lib3d::node::Node& score = FindNode(root, "Score", false, where);
    // Looked up only for the error: a template without these texts fails before any row is made.
    FindText(score, "Name", false, where);
    FindText(score, "Value", false, where);
    const norv::math::Vector3<float> step = FindNode(root, "ScoreOffset", false, where).get_position();
    const norv::math::Vector3<float> origin = score.get_position();

    for (int mode : {LevelProfile::Standard, LevelProfile::Zen}) {
        const std::vector<LeaderboardRecord> rows = table.Rank(mode, PlayerTotals(mode));
        for (std::size_t k = 0; k < rows.size(); ++k) {
            norv::lib3d::node::Node& row = *score.duplicate();
            // The mode's value serves as the column factor, so changing the mode constants would
            // move the tables. Rows go down from the origin: with step.y 30, the third row (k = 2)
            // lies 60 below it.
            row.set_position({origin.x + static_cast<float>(mode) * step.x,
                              origin.y - static_cast<float>(k) * step.y, origin.z});
            // Places count from 1, and equal scores still get different numbers.
            const norv::String name = norv::String::format("%d. ", static_cast<int>(k) + 1) + rows[k].name;
            const norv::String value = FormatNumber(rows[k].score);
            // Names show as they are, never as markup.
            FindText(row, "Name", false, where).set_text(name, false);
            FindText(row, "Value", false, where).set_text(value, false);
            if (const auto& report = GameEvents::Get().leaderboard_row)
                report(mode, Plain(value), Plain(name));
        }
    }
    // The template is no row; it goes with the screen's tree no more.
    delete &score;
}
