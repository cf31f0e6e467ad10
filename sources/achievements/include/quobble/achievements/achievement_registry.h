#pragma once
// The 32 achievement classes, registered in their fixed order: the order of
// the profile's records and of the achievements screen.

class AchievementCollection;
class AchievementDocument;

void RegisterAchievements(AchievementCollection& collection, const AchievementDocument& document);
