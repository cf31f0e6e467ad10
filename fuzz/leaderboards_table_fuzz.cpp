// Reads any bytes as the leaderboards' table,
// "data/leaderboards/leaderboards.xml", and ranks two players into each mode
// as the leaderboards screen does. Everything a bad file does must end in the
// engine's exception.

#include <climits>
#include <cstddef>
#include <cstdint>

#include "game_files_fuzz.h"
#include "norv/core/gluck.h"
#include "quobble/menus/leaderboard_table.h"
#include "quobble/profiles/level_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz_support::GameFiles files("data/leaderboards/leaderboards.xml", {});
    files.SetInput(data, size);
    LeaderboardTable::Reset();
    try {
        const LeaderboardTable& table = LeaderboardTable::Instance();
        for (const int mode : {LevelProfile::Standard, LevelProfile::Zen})
            table.Rank(mode, {{"low", INT_MIN}, {"high", INT_MAX}, {"none", 0}});
    } catch (const norv::Gluck&) {
    }
    LeaderboardTable::Reset();
    return 0;
}
