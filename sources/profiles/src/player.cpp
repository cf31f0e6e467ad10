/*
 * Turns a player into the bytes of a profile file and back. Save and Load walk the same fields in
 * one fixed order with nothing to name them, so a field added, dropped or moved in one must be so
 * in the other. Level records follow the order of the level list, and the achievements' block
 * comes last. Copying a player uses the same two methods, over memory instead of a file.
 */
#include "quobble/profiles/player.h"

#include <algorithm>
#include <cmath>

#include "norv/core/file.h"
#include "norv/core/gluck.h"
#include "quobble/kit/byte_stream_file.h"
#include "quobble/kit/byte_stream_memory.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/profile_files.h"
#include "quobble/profiles/save_burst.h"

namespace {

const char format_tag[] = "v3";
// A level record: the locked byte and the best score.
constexpr int level_record_size = 5;

// A volume that is no number counts as full; others are kept within 0 to 1.
bool read_volume(ByteStream& stream, float& volume)
{
    float read = 0;
    if (!ReadFloat(stream, read))
        return false;
    // Tested before the clamp, which would let NaN through. So 1.7 becomes 1, -0.2 becomes 0, and
    // NaN or an infinity becomes 1.
    volume = std::isfinite(read) ? std::clamp(read, 0.0f, 1.0f) : 1.0f;
    return true;
}

// A player without a number (every number is held by a file the game could
// not read) has no file that a start reads: it has no path, and its saves
// fail.
norv::FilesystemString PathOfNumber(int number)
{
    return number >= 0 ? ProfilePath(number) : norv::FilesystemString();
}

} // namespace

Player::Player(int number)
    : file_number_(number), file_path_(PathOfNumber(number)), achievements_(ProfileAchievements::Make())
{
}

// Copies by saving the other player and loading the bytes, since the achievements are held through
// an abstract type that offers no copy. Members that Save does not write must be carried over by
// hand, as the three below are; a new one of that kind belongs with them.
Player::Player(const Player& other) : Player(0)
{
    ByteStreamMemory bytes;
    other.Save(bytes);
    Load(bytes);
    file_number_ = other.file_number_;
    file_path_ = other.file_path_;
    loaded_ = other.loaded_;
}

Player::~Player() = default;

Player Player::LoadFromFile(const norv::FilesystemString& path)
{
    norv::File file(path, norv::File::read_mode);
    if (!file.is_open())
        throw norv::GluckBadResource("Player::LoadFromFile", "File could not be opened", path);
    Player player(0);
    // Set directly, as SetFileNumber(-1) would clear the path; with the path kept, SaveToFile
    // writes back to the file that was read.
    player.file_number_ = -1;
    player.file_path_ = path;
    ByteStreamFile stream(file);
    // The result is not looked at: a file that breaks off gives a player with what could be read.
    player.Load(stream);
    return player;
}

void Player::Save(ByteStream& stream) const
{
    WriteString(stream, format_tag);
    WriteString(stream, name_);
    WriteBool(stream, game_complete_shown_);
    WriteFloat(stream, effects_volume_);
    WriteFloat(stream, music_volume_);
    WriteBool(stream, system_cursor_);
    WriteBool(stream, effects_on_);
    WriteBool(stream, music_on_);
    WriteInt(stream, best_standard_total_);
    WriteInt(stream, best_zen_total_);
    WriteInt(stream, points_);
    WriteInt(stream, mana_danger_hints_);
    WriteInt(stream, reserved_int_);
    WriteInt(stream, bomb_hints_);
    WriteBool(stream, zen_unlocked_);
    // Reserved values are written back as they were loaded, so a load and a save do not lose them.
    for (const std::uint8_t byte : reserved_bytes_)
        WriteByte(stream, byte);
    WriteInt(stream, reserved_int_2_);
    const std::vector<LevelProfile>& levels = levels_.GetLevelProfiles();
    WriteInt(stream, static_cast<std::int32_t>(levels.size()));
    for (const LevelProfile& level : levels) {
        WriteBool(stream, level.locked);
        WriteInt(stream, level.score);
    }
    WriteBool(stream, full_screen_);
    achievements_->Save(stream);
}

// Reading stops at the first field that fails and answers false. Fields before it keep what was
// read, later ones what they held. The tag is read to get past it and is not compared.
bool Player::Load(ByteStream& stream)
{
    norv::String tag;
    norv::String name;
    if (!ReadString(stream, tag) || !ReadString(stream, name))
        return false;
    // An empty name keeps the default.
    if (!name.empty())
        name_ = name;
    const bool read = ReadBool(stream, game_complete_shown_) && read_volume(stream, effects_volume_) &&
                      read_volume(stream, music_volume_) && ReadBool(stream, system_cursor_) &&
                      ReadBool(stream, effects_on_) && ReadBool(stream, music_on_) &&
                      ReadInt(stream, best_standard_total_) && ReadInt(stream, best_zen_total_) &&
                      ReadInt(stream, points_) && ReadInt(stream, mana_danger_hints_) &&
                      ReadInt(stream, reserved_int_) && ReadInt(stream, bomb_hints_) &&
                      ReadBool(stream, zen_unlocked_) && ReadByte(stream, reserved_bytes_[0]) &&
                      ReadByte(stream, reserved_bytes_[1]) && ReadByte(stream, reserved_bytes_[2]) &&
                      ReadInt(stream, reserved_int_2_) && LoadLevels(stream) && ReadBool(stream, full_screen_);
    // The achievements' block has no place of its own in the file: it starts where the last field
    // ends, so it is read only when all before it was.
    if (read)
        achievements_->Load(stream);
    return read;
}

// Matches records to levels by position alone, so reordering the level list would hand scores to
// other levels. With fewer records than levels, the rest keep their state.
bool Player::LoadLevels(ByteStream& stream)
{
    std::int32_t count = 0;
    // Dividing the bytes left, rather than multiplying the count, cannot overflow: with 49 bytes
    // left, 9 records fit and a count of 10 is refused. It also bounds the skip below.
    if (!ReadInt(stream, count) || count < 0 || count > stream.GetRemaining() / level_record_size)
        return false;
    std::vector<LevelProfile>& levels = levels_.GetLevelProfiles();
    for (std::int32_t i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) >= levels.size()) {
            // Records of levels this list lacks are passed over, so what
            // follows them is read at its place.
            return stream.Skip((count - i) * level_record_size) == (count - i) * level_record_size;
        }
        LevelProfile& level = levels[static_cast<std::size_t>(i)];
        if (!ReadBool(stream, level.locked) || !ReadInt(stream, level.score))
            return false;
    }
    return true;
}

bool Player::SaveToFile() const
{
    if (file_path_.get_text().empty()) {
        // Failed speaks to the running burst, so one is opened here in case the caller has none;
        // inside a caller's burst the message waits for that one to end.
        const SaveBurst burst;
        SaveBurst::Failed();
        return false;
    }
    return SaveProfileFile(file_path_, [this](ByteStream& stream) { Save(stream); });
}

// Changes only where later saves go. The file itself is not touched, so DeletePlayer moves it
// first.
void Player::SetFileNumber(int number)
{
    file_number_ = number;
    file_path_ = PathOfNumber(number);
}

bool Player::IsZenAvailable() const
{
    // Worked out anew at each call: reaching the price, even exactly, opens Zen mode without
    // setting the flag or spending points.
    return zen_unlocked_ || best_standard_total_ >= Balance::Instance().GetZenPrice();
}
