/*
 * Loads one leaderboard for each of two modes and merges further entries into them for display.
 * Insert keeps a list falling by score, and both loading and ranking count on that order when
 * FirstLower looks for a place. Rank works on a copy, so the loaded tables stay as they were.
 */
#include "quobble/leaderboard_table.h"

#include <algorithm>
#include <optional>

#include "norv/core/gluck.h"
#include "quobble/level_profile.h"
#include "quobble/number_text.h"
#include "quobble/xml_file.h"

namespace {

constexpr const char* where = "LeaderboardTable::LeaderboardTable";
constexpr const char* table_file = "data/leaderboards/leaderboards.xml";

std::vector<LeaderboardRecord> ReadMode(const norv::xml::parser::Node& root, const char* element,
                                        const norv::FilesystemString& file)
{
    std::vector<LeaderboardRecord> records;
    // A mode without an element has an empty table, which is no error.
    if (!root.HasChild(element))
        return records;
    for (const norv::xml::parser::Node& record : root.GetChild(element).GetChildren("Record")) {
        const std::optional<int> score = ParseWholeInt(record.GetAttribute("Score"));
        if (!score)
            throw norv::GluckBadResource(where, "Invalid number: Score", file);
        // Going through Insert means the file's records need not be sorted.
        LeaderboardTable::Insert(records, {record.GetAttribute("Name"), *score});
    }
    return records;
}

// The first record that scores lower, or the end.
std::vector<LeaderboardRecord>::iterator FirstLower(std::vector<LeaderboardRecord>& records, int score)
{
    // Strictly lower, so a new record goes behind those with the same score: 50 put into 90, 50,
    // 30 lands just before the 30.
    return std::find_if(records.begin(), records.end(),
                        [score](const LeaderboardRecord& record) { return record.score < score; });
}

} // namespace

LeaderboardTable::LeaderboardTable()
{
    const norv::FilesystemString file(table_file, true);
    const auto document = LoadXmlFile(file, where);
    standard_ = ReadMode(document->GetRoot(), "StandardMode", file);
    zen_ = ReadMode(document->GetRoot(), "ZenMode", file);
}

const std::vector<LeaderboardRecord>& LeaderboardTable::GetRecords(int mode) const
{
    // Every mode other than Zen gets the standard table.
    return mode == LevelProfile::Zen ? zen_ : standard_;
}

void LeaderboardTable::Insert(std::vector<LeaderboardRecord>& records, const LeaderboardRecord& record)
{
    records.insert(FirstLower(records, record.score), record);
}

std::vector<LeaderboardRecord> LeaderboardTable::Rank(int mode, const std::vector<LeaderboardRecord>& entries) const
{
    const std::vector<LeaderboardRecord>& records = GetRecords(mode);
    std::vector<LeaderboardRecord> rows(records.begin(), records.begin() + std::min(records.size(), shown_rows));
    for (const LeaderboardRecord& entry : entries) {
        const auto lower = FirstLower(rows, entry.score);
        // An entry that beats none of the rows is left out.
        if (lower != rows.end())
            rows.insert(lower, entry);
    }
    // Each entry added has pushed the rows below it down, so the lowest ones past the limit drop
    // off here.
    if (rows.size() > shown_rows)
        rows.resize(shown_rows);
    return rows;
}
