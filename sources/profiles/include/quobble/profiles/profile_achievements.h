#pragma once
// What a player's profile keeps of the achievements: their block of the
// profile file. The achievements sit in a room above the profiles, as their
// rules read the level; their collection derives from this and is made for
// each player by the maker that room sets.

#include <memory>

#include "quobble/kit/byte_stream.h"

class ProfileAchievements {
public:
    using Maker = std::unique_ptr<ProfileAchievements> (*)();

    ProfileAchievements() = default;
    virtual ~ProfileAchievements() = default;
    ProfileAchievements(const ProfileAchievements&) = delete;
    ProfileAchievements& operator=(const ProfileAchievements&) = delete;

    // The block's reading and writing, as the profile file has it.
    virtual void Save(ByteStream& stream) const = 0;
    virtual void Load(ByteStream& stream) = 0;

    // Answers true, so a room can set it while its statics start.
    static bool SetMaker(Maker maker);
    // A fresh player's achievements. Without a maker (a program that does
    // not link the achievements) throws norv::Gluck rather than write a
    // profile that lacks them.
    static std::unique_ptr<ProfileAchievements> Make();
};
