/*
 * Holds the ready-made records of the two modes, each list sorted from the highest score down, and
 * ranks other entries among them. The constructor reads and checks the whole file, so a table
 * either exists complete or throws. Rank works on a copy, so players' totals never become part of
 * the table.
 */
#include "quobble/menus/leaderboard_table.h"

#include <algorithm>
#include <optional>

#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"
#include "quobble/kit/xml_file.h"
#include "quobble/profiles/level_profile.h"

namespace {

constexpr const char* leaderboard_table_where = "LeaderboardTable::LeaderboardTable";
constexpr const char* table_file = "data/leaderboards/leaderboards.xml";

std::vector<norv::xml::parser::Node> ModeRecords(const norv::xml::parser::Node& root, const char* element)
{
    // A mode without its element simply has no records; that is no error.
    if (!root.HasChild(element))
        return {};
    return root.GetChild(element).GetChildren("Record");
}

std::vector<LeaderboardRecord> ReadMode(const std::vector<norv::xml::parser::Node>& elements,
                                        const norv::FilesystemString& file)
{
    std::vector<LeaderboardRecord> records;
    records.reserve(elements.size());
    for (const norv::xml::parser::Node& record : elements) {
        const std::optional<int> score = ParseWholeInt(record.GetAttribute("Score"));
        // A score that does not parse stops the load instead of passing as 0.
        if (!score)
            throw norv::GluckBadResource(leaderboard_table_where, "Invalid number: Score", file);
        records.push_back({record.GetAttribute("Name"), *score});
    }
    // Rank searches for the first lower score, which is the right place only in a list sorted this
    // way.
    LeaderboardTable::Sort(records);
    return records;
}

// The first record that scores lower, or the end.
std::vector<LeaderboardRecord>::iterator FirstLower(std::vector<LeaderboardRecord>& records, int score)
{
    return std::find_if(records.begin(), records.end(),
                        [score](const LeaderboardRecord& record) { return record.score < score; });
}

} // namespace

LeaderboardTable::LeaderboardTable()
{
    const norv::FilesystemString file(table_file, true);
    const auto document = LoadXmlFile(file, leaderboard_table_where);
    const auto standard = ModeRecords(document->GetRoot(), "StandardMode");
    const auto zen = ModeRecords(document->GetRoot(), "ZenMode");
    // The limit holds for both modes together and is checked before any record is converted: were
    // it 100, 60 and 41 records would be refused.
    if (standard.size() + zen.size() > max_records)
        throw norv::GluckBadResource(leaderboard_table_where, norv::String::format("More than %zu records", max_records), file);
    standard_ = ReadMode(standard, file);
    zen_ = ReadMode(zen, file);
}

const std::vector<LeaderboardRecord>& LeaderboardTable::GetRecords(int mode) const
{
    // Whatever mode is not Zen gets the standard records.
    return mode == LevelProfile::Zen ? zen_ : standard_;
}

void LeaderboardTable::Sort(std::vector<LeaderboardRecord>& records)
{
    // Stable, so records with equal scores keep the order of the file.
    std::stable_sort(records.begin(), records.end(),
                     [](const LeaderboardRecord& a, const LeaderboardRecord& b) { return a.score > b.score; });
}

// Each entry goes in before the first lower row, so it stands after its equals. With three rows
// shown, records 90, 50, 10 and entries 50 and 95 give 95, 90, 50, 50, 10, cut to 95, 90, 50. An
// entry that beats no row is left out, so an empty table stays empty.
std::vector<LeaderboardRecord> LeaderboardTable::Rank(int mode, const std::vector<LeaderboardRecord>& entries) const
{
    const std::vector<LeaderboardRecord>& records = GetRecords(mode);
    std::vector<LeaderboardRecord> rows(records.begin(), records.begin() + std::min(records.size(), shown_rows));
    for (const LeaderboardRecord& entry : entries) {
        const auto lower = FirstLower(rows, entry.score);
        if (lower != rows.end())
            rows.insert(lower, entry);
    }
    if (rows.size() > shown_rows)
        rows.resize(shown_rows);
    return rows;
}
