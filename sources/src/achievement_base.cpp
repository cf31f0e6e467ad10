/*
 * Writes no extra data and reads none; returning true lets AchievementCollection::Load go on to
 * the next record.
 */
#include "quobble/achievement_base.h"

bool AchievementBase::LoadExtra(ByteStream&)
{
    return true;
}

void AchievementBase::SaveExtra(ByteStream&) const
{
}
