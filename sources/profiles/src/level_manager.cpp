/*
 * Builds the list of levels from "data/levels/levels.list" and answers questions about it: a level
 * by number and mode, the one after it, totals and completion. The list stays in file order,
 * because Player saves and loads level records by position, while lookups go through a separate
 * sorted index. Scores and locks change in place; number and mode must not change once the index
 * is made.
 */
#include "quobble/profiles/level_manager.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"
#include "quobble/kit/xml_file.h"

LevelProfile* CurrentLevelProfile = nullptr;

namespace {

const char list_name[] = "data/levels/levels.list";

// Tells an absent attribute from an empty one: a level without "Number" keeps the default number,
// while a "Number" that is there must parse.
std::optional<norv::String> find_attribute(const norv::xml::parser::Node& node, const char* name)
{
    for (const auto& [attribute, value] : node.GetAttributes()) {
        if (attribute == name)
            return value;
    }
    return std::nullopt;
}

LevelProfile read_profile(const norv::xml::parser::Node& level, const norv::FilesystemString& list)
{
    LevelProfile profile;
    profile.mode = level.GetName() == "Zen" ? LevelProfile::Zen : LevelProfile::Standard;
    if (const std::optional<norv::String> number = find_attribute(level, "Number")) {
        const std::optional<int> value = ParseWholeInt(*number);
        if (!value)
            throw norv::GluckBadResource("LevelManager::LevelManager", "Invalid level number: " + *number, list);
        profile.number = *value;
    }
    profile.file_name = level.GetAttribute("FileName");
    profile.type = level.GetAttribute("Type");
    // Any text but a boolean word leaves the level not free.
    norv::converter::convert(level.GetAttribute("Free"), &profile.free);
    // Only the starting state: a player's saved record overwrites the lock when it is loaded.
    profile.locked = !profile.free;
    return profile;
}

} // namespace

LevelManager::LevelManager()
{
    const norv::FilesystemString list(list_name, true);
    const auto document = LoadXmlFile(list, "LevelManager::LevelManager");
    const std::vector<norv::xml::parser::Node> levels = document->GetRoot().GetAllChildren();
    if (levels.size() > max_levels)
        throw norv::GluckBadResource("LevelManager::LevelManager",
                                     norv::String::format("More than %zu levels", max_levels), list);
    profiles_.reserve(levels.size());
    for (const norv::xml::parser::Node& level : levels)
        profiles_.push_back(read_profile(level, list));
    MakeIndex();
}

// Sorts positions rather than the profiles themselves, by mode and then number. Levels numbered 3,
// 1, 2 in one mode give the index 1, 2, 0.
void LevelManager::MakeIndex()
{
    index_.resize(profiles_.size());
    for (std::size_t i = 0; i < index_.size(); ++i)
        index_[i] = i;
    // Stable: of two levels with one number and mode, the first listed is found.
    std::stable_sort(index_.begin(), index_.end(), [this](std::size_t a, std::size_t b) {
        return Key(profiles_[a]) < Key(profiles_[b]);
    });
}

LevelProfile& LevelManager::GetLevelProfile(int number, int mode)
{
    if (LevelProfile* profile = Find(number, mode))
        return *profile;
    throw norv::Gluck("LevelManager::GetLevelProfile",
                      norv::String::format("Unable to find level with number=%d and mode=", number) +
                          (mode == LevelProfile::Zen ? "Zen" : "Standard"));
}

LevelProfile* LevelManager::GetNextLevelProfile(const LevelProfile& profile)
{
    return FindNext(profile.number, profile.mode);
}

bool LevelManager::HasLevel(int number, int mode) const
{
    return Find(number, mode) != nullptr;
}

// Answers the level this score unlocked, or null. Only a Standard level without a positive score
// so far unlocks one, so this test must come before the new score is stored. If level 2 is already
// open and 3 is locked, the first score on level 1 opens 3.
LevelProfile* LevelManager::RecordScore(LevelProfile& profile, int score)
{
    LevelProfile* unlocked = nullptr;
    if (profile.score <= 0 && profile.mode == LevelProfile::Standard) {
        // Levels unlocked some other way are passed over.
        unlocked = FindNext(profile.number, LevelProfile::Standard);
        // Each round raises the number by one, so the search ends at an open level's missing
        // successor: a gap in the numbers stops it.
        while (unlocked != nullptr && !unlocked->locked)
            unlocked = FindNext(unlocked->number, LevelProfile::Standard);
        if (unlocked != nullptr)
            unlocked->locked = false;
    }
    if (score > profile.score)
        profile.score = score;
    return unlocked;
}

// A list without Standard levels counts as complete.
bool LevelManager::IsStandardModeComplete() const
{
    for (const LevelProfile& profile : profiles_) {
        if (profile.mode == LevelProfile::Standard && profile.score <= 0)
            return false;
    }
    return true;
}

std::int64_t LevelManager::SumScores(int mode) const
{
    std::int64_t sum = 0;
    for (const LevelProfile& profile : profiles_) {
        if (profile.mode == mode)
            sum += profile.score;
    }
    return sum;
}

// Summed in 64 bits, then held to the range of int: two scores of 2,000,000,000 give 2,147,483,647
// rather than a negative total.
int LevelManager::GetTotalScore(int mode) const
{
    return static_cast<int>(std::clamp<std::int64_t>(SumScores(mode), INT_MIN, INT_MAX));
}

const LevelProfile* LevelManager::Find(int number, int mode) const
{
    const std::pair key(mode, number);
    const auto found = std::lower_bound(index_.begin(), index_.end(), key, [this](std::size_t at, const auto& sought) {
        return Key(profiles_[at]) < sought;
    });
    // The search stops at the first key not below the sought one, which may be another level: with
    // 1, 2 and 4 listed, seeking 3 lands on 4 and gives null.
    return found != index_.end() && Key(profiles_[*found]) == key ? &profiles_[*found] : nullptr;
}

LevelProfile* LevelManager::Find(int number, int mode)
{
    // Without as_const this overload would call itself for ever. Casting const away is sound, as
    // this manager is not const here.
    return const_cast<LevelProfile*>(std::as_const(*this).Find(number, mode));
}

LevelProfile* LevelManager::FindNext(int number, int mode)
{
    // Adding one to INT_MAX would overflow, which is undefined for int.
    return number == INT_MAX ? nullptr : Find(number + 1, mode);
}
