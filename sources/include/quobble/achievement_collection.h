#pragma once
// A player's 32 achievements in their fixed order, described by
// "data/achievements/achievements.xml", and their block of the profile file.

#include <memory>
#include <vector>

#include "quobble/achievement_base.h"
#include "quobble/byte_stream.h"

class AchievementCollection {
public:
    // Reads the description file. A file that is missing or does not parse,
    // an unknown "LevelType" or "LevelMode", an "ExcludeLevel" without a
    // file name, a "Description" without text or an "Index" that is not a
    // whole number throws norv::GluckBadResource naming the file.
    AchievementCollection();

    int GetCount() const { return static_cast<int>(achievements_.size()); }
    // In the fixed order; null past the end.
    AchievementBase* GetAt(int n) const;

    // The count, then each achievement's record: name, achieved mark, check
    // value and extra data.
    void Save(ByteStream& stream) const;
    // Records may come in any order. A name no achievement has, a check
    // value that is not the achievement's, extra data it refuses or a
    // stream that ends ends the block; what was read stays.
    void Load(ByteStream& stream);

private:
    AchievementBase* Find(const norv::String& name) const;

    std::vector<std::unique_ptr<AchievementBase>> achievements_;
};
