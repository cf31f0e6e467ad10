// The level list and the balance as the game reads them, after recording
// scores as finished levels do.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "level_commands.h"
#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/level_manager.h"

namespace quobble_tool {

namespace {

[[noreturn]] void usage()
{
    throw norv::Gluck("quobble_tool::levels_command", "usage: levels [--record MODE:NUMBER:SCORE]...");
}

// The mode is held as the LevelProfile constant, ready for GetLevelProfile, not as the word typed.
struct Record {
    int mode;
    int number;
    int score;
};

int read_whole(const std::string& text)
{
    const std::optional<int> value = ParseWholeInt(norv::String(text.c_str()));
    if (!value)
        usage();
    return *value;
}

// Splits at the first two colons. In "zen:12:3400" they stand at 3 and 6, so the number is the 2
// characters from 4, "12", and the score is the rest from 7, "3400".
Record read_record(const std::string& text)
{
    const std::size_t first = text.find(':');
    // A missing first colon is passed on as npos; adding 1 to npos would wrap to 0 and search from
    // the start again.
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos)
        usage();
    const std::string mode = text.substr(0, first);
    if (mode != "standard" && mode != "zen")
        usage();
    return {mode == "zen" ? LevelProfile::Zen : LevelProfile::Standard,
            read_whole(text.substr(first + 1, second - first - 1)), read_whole(text.substr(second + 1))};
}

std::vector<Record> read_records(const Arguments& arguments)
{
    std::vector<Record> records;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Each round must begin at --record with a value behind it; the increment below then moves
        // past that value.
        if (arguments[i] != "--record" || i + 1 == arguments.size())
            usage();
        records.push_back(read_record(arguments[++i]));
    }
    return records;
}

// The dash keeps an empty name from dropping a column out of the line.
std::string shown(const norv::String& text)
{
    return text.empty() ? "-" : std::string(text.begin(), text.end());
}

void print_level(LevelManager& levels, const LevelProfile& profile)
{
    const LevelProfile* next = levels.GetNextLevelProfile(profile);
    // The strings made inside the call live until printf returns, so their c_str pointers hold for
    // the whole line. The last column is a dash when no level follows.
    std::printf("level %s %d %s %s %d %d %d %s\n", profile.mode == LevelProfile::Zen ? "zen" : "standard",
                profile.number, shown(profile.file_name).c_str(), shown(profile.type).c_str(), profile.free ? 1 : 0,
                profile.locked ? 1 : 0, profile.score, next != nullptr ? std::to_string(next->number).c_str() : "-");
}

void print_balance(const Balance& balance)
{
    std::printf("balance ManaPerMonsterTap %d\n", balance.GetManaPerMonsterTap());
    std::printf("balance ManaPerMonsterTapInRedZone %d\n", balance.GetManaPerMonsterTapInRedZone());
    std::printf("balance ManaPerFishTap %d\n", balance.GetManaPerFishTap());
    std::printf("balance MoneybagsScore %d\n", balance.GetMoneybagsScore());
    std::printf("balance EpicfailScore %d\n", balance.GetEpicfailScore());
    std::printf("balance ZenPrice %d\n", balance.GetZenPrice());
}

} // namespace

int levels_command(const Arguments& arguments)
{
    // Arguments are read in full first, so a malformed one stops the command before any score is
    // recorded.
    const std::vector<Record> records = read_records(arguments);
    LevelManager levels;
    const Balance& balance = Balance::Instance();
    // Every score goes in before the first level prints, so each line shows the list as it stands
    // after the last record.
    for (const Record& record : records)
        levels.RecordScore(levels.GetLevelProfile(record.number, record.mode), record.score);
    for (const LevelProfile& profile : levels.GetLevelProfiles())
        print_level(levels, profile);
    std::printf("complete %d\n", levels.IsStandardModeComplete() ? 1 : 0);
    print_balance(balance);
    return 0;
}

} // namespace quobble_tool
