// Reads any bytes as the level list, "data/levels/levels.list", then walks
// it as the level map and the end of a level do: each level's next one and a
// first score for each. Everything a bad list does must end in the engine's
// exception.

#include <cstddef>
#include <cstdint>

#include "game_files_fuzz.h"
#include "norv/core/gluck.h"
#include "quobble/profiles/level_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz_support::GameFiles files("data/levels/levels.list", {});
    files.SetInput(data, size);
    try {
        LevelManager levels;
        for (LevelProfile& profile : levels.GetLevelProfiles()) {
            levels.GetNextLevelProfile(profile);
            levels.HasLevel(profile.number, profile.mode);
            levels.RecordScore(profile, 100);
        }
        levels.IsStandardModeComplete();
    } catch (const norv::Gluck&) {
    }
    return 0;
}
