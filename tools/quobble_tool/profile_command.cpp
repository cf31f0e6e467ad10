// The players' files: one profile file shown field by field, the players the
// game would load, and a stream of saves for crash tests.

#include "profile_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "norv/core/gluck.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/kit/number_text.h"
#include "quobble/profiles/player.h"
#include "quobble/profiles/player_manager.h"

namespace quobble_tool {

namespace {

[[noreturn]] void usage()
{
    throw norv::Gluck("quobble_tool::profile_command", "usage: profile show FILE | profile list | profile churn N");
}

// Copies the characters into a std::string, whose c_str() can then go to printf's %s.
std::string text(const norv::String& value)
{
    return {value.begin(), value.end()};
}

void print_flag(const char* label, bool value)
{
    std::printf("%s %d\n", label, value ? 1 : 0);
}

// Loads the one file straight into a Player, without the PlayerManager that list and churn go
// through. Flags are printed as 0 or 1.
int show(const std::string& file)
{
    const Player player = Player::LoadFromFile(norv::FilesystemString(file.c_str(), false));
    std::printf("name %s\n", text(player.GetName()).c_str());
    print_flag("game-complete-shown", player.IsGameCompleteShown());
    std::printf("effects-volume %g\n", static_cast<double>(player.GetEffectsVolume()));
    std::printf("music-volume %g\n", static_cast<double>(player.GetMusicVolume()));
    print_flag("system-cursor", player.IsSystemCursor());
    print_flag("effects-on", player.IsEffectsOn());
    print_flag("music-on", player.IsMusicOn());
    std::printf("best-standard %d\n", player.GetBestStandardTotal());
    std::printf("best-zen %d\n", player.GetBestZenTotal());
    std::printf("points %d\n", player.GetPoints());
    std::printf("mana-danger-hints %d\n", player.GetManaDangerHints());
    std::printf("bomb-hints %d\n", player.GetBombHints());
    print_flag("zen-unlocked", player.IsZenUnlocked());
    // The four numbers are the level's number, its mode, 1 if it is locked, and its score.
    for (const LevelProfile& level : player.GetLevels().GetLevelProfiles())
        std::printf("level %d %d %d %d\n", level.number, level.mode, level.locked ? 1 : 0, level.score);
    print_flag("full-screen", player.IsFullScreen());
    const AchievementCollection& achievements = AchievementCollection::Of(player);
    for (int i = 0; i < achievements.GetCount(); ++i) {
        const AchievementBase& achievement = *achievements.GetAt(i);
        std::printf("achievement %s %d\n", text(achievement.GetName()).c_str(), achievement.IsAchieved() ? 1 : 0);
    }
    return 0;
}

// Goes through the shared PlayerManager, so it prints the players that the manager holds, with
// positions counted from 0, and then the current position.
int list()
{
    PlayerManager& players = PlayerManager::Instance();
    for (int position = 0; position < players.GetCount(); ++position)
        std::printf("player %d %s\n", position, text(players.GetPlayer(position).GetName()).c_str());
    std::printf("current %d\n", players.GetCurrentPosition());
    PlayerManager::Reset();
    return 0;
}

// Saves the current player N times, with points running from 1 to N, so that each save differs
// from the one before and the points tell which save a file holds.
int churn(const std::string& count_text)
{
    const std::optional<int> count = ParseWholeInt(norv::String(count_text.c_str()));
    // Tested before the manager is first used, so a bad count touches no players. A count of 0 is
    // accepted and saves nothing.
    if (!count || *count < 0)
        usage();
    PlayerManager& players = PlayerManager::Instance();
    for (int i = 1; i <= *count; ++i) {
        players.GetCurrentPlayer().SetPoints(i);
        players.SaveSettings();
        std::printf("saved %d\n", i);
        // Flushed at once, so that the line is out even if the process is killed during the next
        // save. If the last line is "saved 7", the seventh SaveSettings had returned and the
        // eighth may have begun.
        std::fflush(stdout);
    }
    // Reached only when the loop runs to its end; an exception from a save skips it.
    PlayerManager::Reset();
    return 0;
}

} // namespace

// Each form must match its exact number of words; anything else, no words included, ends in usage,
// which throws and so needs no return after it.
int profile_command(const Arguments& arguments)
{
    if (arguments.size() == 2 && arguments[0] == "show")
        return show(arguments[1]);
    if (arguments.size() == 1 && arguments[0] == "list")
        return list();
    if (arguments.size() == 2 && arguments[0] == "churn")
        return churn(arguments[1]);
    usage();
}

} // namespace quobble_tool
