// Reads any bytes as the achievements' description file,
// "data/achievements/achievements.xml", registering the game's achievements
// from it as every player does. Everything a bad file does must end in the
// engine's exception, and the achievements' cheat codes must leave with
// them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game_files_fuzz.h"
#include "norv/core/gluck.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/kit/cheat_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz_support::GameFiles files("data/achievements/achievements.xml", {});
    files.SetInput(data, size);
    const int codes = CheatManager::Instance().GetCount();
    try {
        const AchievementCollection achievements;
        for (int n = 0; n < achievements.GetCount(); ++n)
            achievements.GetAt(n)->GetDescription();
    } catch (const norv::Gluck&) {
    }
    if (CheatManager::Instance().GetCount() != codes)
        std::abort();
    return 0;
}
