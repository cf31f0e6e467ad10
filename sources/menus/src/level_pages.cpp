/*
 * Keeps one level page per mode for the life of the process, starting at 0; callers change it
 * through the reference.
 */
#include "quobble/menus/level_pages.h"

#include <array>

#include "quobble/profiles/level_profile.h"

int& RememberedLevelPage(int mode)
{
    static std::array<int, 2> pages{};
    return pages[mode == LevelProfile::Zen ? 1 : 0];
}
