#pragma once
// The levels of both modes, as "data/levels/levels.list" lists them, with
// each one's unlock state and best score: every player holds one.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "quobble/profiles/level_profile.h"

class LevelManager {
public:
    // The levels a list holds at most.
    static constexpr std::size_t max_levels = 10000;

    // Reads the list. A missing or malformed list, one of more than
    // max_levels levels, or a "Number" that is present but not a whole
    // number within int, throws
    // norv::GluckBadResource naming the list: nothing can be played without
    // it. A fresh level is locked unless it is free.
    LevelManager();

    // Throws norv::Gluck when the list lacks the level.
    LevelProfile& GetLevelProfile(int number, int mode = LevelProfile::Standard);
    // The level numbered one higher in the same mode, or null at the end.
    LevelProfile* GetNextLevelProfile(const LevelProfile& profile);
    bool HasLevel(int number, int mode) const;
    // A first completion of a Standard level unlocks the first locked
    // Standard level after it; the best score is kept. Answers the level
    // it unlocked, or null.
    LevelProfile* RecordScore(LevelProfile& profile, int score);
    bool IsStandardModeComplete() const;
    // The mode's best scores summed in 64 bits: a profile may hold any int
    // in every level.
    std::int64_t SumScores(int mode) const;
    // The same clamped into int, as totals are shown and kept.
    int GetTotalScore(int mode) const;

    // In list order; the vector never changes size, so references last.
    std::vector<LevelProfile>& GetLevelProfiles() { return profiles_; }
    const std::vector<LevelProfile>& GetLevelProfiles() const { return profiles_; }

private:
    static std::pair<int, int> Key(const LevelProfile& profile) { return {profile.mode, profile.number}; }
    // The profiles' positions by mode, then number, then position, so each
    // lookup is a binary search.
    void MakeIndex();
    const LevelProfile* Find(int number, int mode) const;
    LevelProfile* Find(int number, int mode);
    // The level numbered one higher, or null.
    LevelProfile* FindNext(int number, int mode);

    std::vector<LevelProfile> profiles_;
    std::vector<std::size_t> index_;
};
