/*
 * Hands out achievements objects through a maker registered beforehand; without one, Make throws.
 */
#include "quobble/profiles/profile_achievements.h"

#include "norv/core/gluck.h"

namespace {

ProfileAchievements::Maker& TheMaker()
{
    // Initialised on first use, so a maker may be registered during another file's static
    // initialisation.
    static ProfileAchievements::Maker maker = nullptr;
    return maker;
}

} // namespace

bool ProfileAchievements::SetMaker(Maker maker)
{
    TheMaker() = maker;
    return true;
}

std::unique_ptr<ProfileAchievements> ProfileAchievements::Make()
{
    if (TheMaker() == nullptr)
        throw norv::Gluck("ProfileAchievements::Make", "The achievements are not linked");
    return TheMaker()();
}
