#pragma once
// One player's profile: the name, the sound and display choices, the mana
// points, the best totals, the tutorial counters, the level list with each
// level's lock and best score, and the achievements. Each is a file of its
// own in the profile folder.

#include <array>
#include <cstdint>
#include <memory>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "quobble/kit/byte_stream.h"
#include "quobble/profiles/level_manager.h"
#include "quobble/profiles/profile_achievements.h"

class Player {
public:
    // Defaults, a fresh level list and achievements, and the file of that
    // profile number. Reading the content can throw as LevelManager and
    // ProfileAchievements::Make say.
    explicit Player(int number);
    // Every saved field travels through the file format, and the file path
    // and the loaded flag are copied.
    Player(const Player& other);
    Player(Player&& other) = default;
    Player& operator=(const Player&) = delete;
    Player& operator=(Player&&) = delete;
    ~Player();

    // Defaults, then as much of the file as it holds; its file path is the
    // given one. A file that cannot be opened throws norv::GluckBadResource.
    static Player LoadFromFile(const norv::FilesystemString& path);

    void Save(ByteStream& stream) const;
    // Reads the fields in file order until one cannot be read whole: that
    // one and the rest keep their values. Level records beyond the level
    // list are passed over. Answers whether every field up to the
    // achievements was read.
    bool Load(ByteStream& stream);
    // Answers whether the file was written whole (see SaveProfileFile).
    bool SaveToFile() const;
    void SetFileNumber(int number);
    // -1 for a player loaded from a file of any other name.
    int GetFileNumber() const { return file_number_; }
    const norv::FilesystemString& GetFilePath() const { return file_path_; }

    // Zen levels are open once bought or once the best Standard total
    // reaches the balance's "ZenPrice".
    bool IsZenAvailable() const;

    bool IsLoaded() const { return loaded_; }
    const norv::String& GetName() const { return name_; }
    void SetName(const norv::String& name) { name_ = name; }
    int GetBestStandardTotal() const { return best_standard_total_; }
    void SetBestStandardTotal(int total) { best_standard_total_ = total; }
    int GetBestZenTotal() const { return best_zen_total_; }
    void SetBestZenTotal(int total) { best_zen_total_ = total; }
    // 100000 or more is endless mana.
    int GetPoints() const { return points_; }
    void SetPoints(int points) { points_ = points; }
    int GetManaDangerHints() const { return mana_danger_hints_; }
    void SetManaDangerHints(int count) { mana_danger_hints_ = count; }
    int GetBombHints() const { return bomb_hints_; }
    void SetBombHints(int count) { bomb_hints_ = count; }
    bool IsZenUnlocked() const { return zen_unlocked_; }
    void SetZenUnlocked(bool unlocked) { zen_unlocked_ = unlocked; }
    bool IsGameCompleteShown() const { return game_complete_shown_; }
    void SetGameCompleteShown(bool shown) { game_complete_shown_ = shown; }
    bool IsEffectsOn() const { return effects_on_; }
    void SetEffectsOn(bool on) { effects_on_ = on; }
    bool IsMusicOn() const { return music_on_; }
    void SetMusicOn(bool on) { music_on_ = on; }
    // 0 to 1.
    float GetMusicVolume() const { return music_volume_; }
    void SetMusicVolume(float volume) { music_volume_ = volume; }
    float GetEffectsVolume() const { return effects_volume_; }
    void SetEffectsVolume(float volume) { effects_volume_ = volume; }
    bool IsFullScreen() const { return full_screen_; }
    void SetFullScreen(bool on) { full_screen_ = on; }
    bool IsSystemCursor() const { return system_cursor_; }
    void SetSystemCursor(bool on) { system_cursor_ = on; }
    LevelManager& GetLevels() { return levels_; }
    const LevelManager& GetLevels() const { return levels_; }
    // The achievements' block, of the kind their room's maker made.
    ProfileAchievements& GetAchievements() { return *achievements_; }
    const ProfileAchievements& GetAchievements() const { return *achievements_; }

private:
    bool LoadLevels(ByteStream& stream);

    bool loaded_ = true;
    norv::String name_ = "Player";
    int file_number_;
    norv::FilesystemString file_path_;
    std::int32_t best_standard_total_ = 0;
    std::int32_t best_zen_total_ = 0;
    std::int32_t points_ = 0;
    std::int32_t mana_danger_hints_ = 0;
    // Kept as read, for profiles of other versions of the game.
    std::int32_t reserved_int_ = 0;
    std::int32_t bomb_hints_ = 0;
    std::array<std::uint8_t, 3> reserved_bytes_{};
    std::int32_t reserved_int_2_ = 0;
    bool zen_unlocked_ = false;
    bool game_complete_shown_ = false;
    std::unique_ptr<ProfileAchievements> achievements_;
    bool effects_on_ = true;
    bool music_on_ = true;
    float music_volume_ = 1.0f;
    float effects_volume_ = 1.0f;
    bool full_screen_ = true;
    bool system_cursor_ = false;
    LevelManager levels_;
};
