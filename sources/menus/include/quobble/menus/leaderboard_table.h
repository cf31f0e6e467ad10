#pragma once
// The leaderboards' fixed table, "data/leaderboards/leaderboards.xml": names
// and scores of the Standard and the Zen mode, each sorted from the highest
// score down, equal scores in file order. Read on first use and kept for the
// run; and the rows a mode shows once the local players' totals are ranked
// in.

#include <vector>

#include "norv/core/basic_string.h"
#include "quobble/kit/game_singleton.h"

struct LeaderboardRecord {
    norv::String name;
    int score = 0;

    bool operator==(const LeaderboardRecord&) const = default;
};

class LeaderboardTable : public GameSingleton<LeaderboardTable> {
public:
    // The rows a mode shows at most.
    static constexpr std::size_t shown_rows = 6;
    // The records the file holds at most, both modes together.
    static constexpr std::size_t max_records = 10000;

    // LevelProfile::Standard or LevelProfile::Zen; empty when the file has
    // no element for the mode.
    const std::vector<LeaderboardRecord>& GetRecords(int mode) const;

    // The mode's first records with each entry ranked in, in order: before
    // the first row that scores lower (so below a tie), and not at all when
    // no row does; then the first rows only. A short table gives fewer rows.
    std::vector<LeaderboardRecord> Rank(int mode, const std::vector<LeaderboardRecord>& entries) const;

    // From the highest score down, equal scores in their order.
    static void Sort(std::vector<LeaderboardRecord>& records);

private:
    friend class GameSingleton<LeaderboardTable>;
    // Throws norv::GluckBadResource naming the file when it cannot be read
    // or parsed, holds too many records, or a score is not a whole number.
    LeaderboardTable();

    std::vector<LeaderboardRecord> standard_;
    std::vector<LeaderboardRecord> zen_;
};
