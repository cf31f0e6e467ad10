#include "quobble/profiles/player_manager.h"

#include <algorithm>

#include "norv/core/file.h"
#include "norv/core/path_macros.h"
#include "quobble/kit/byte_stream_file.h"
#include "quobble/kit/game_sound.h"
#include "quobble/profiles/profile_files.h"
#include "quobble/profiles/save_burst.h"

namespace {

// Profile files are looked for under the numbers 0 to 9: beyond five, so
// that files the game cannot read leave room for five players.
constexpr int profile_numbers = 10;

} // namespace

PlayerManager::PlayerManager()
{
    for (int number = 0; read_files_ && number < profile_numbers && GetCount() < MaxPlayers; ++number)
        LoadProfile(number);
    if (players_.empty()) {
        // Written at the first save.
        players_.push_back(std::make_unique<Player>(FreeNumber()));
    }
    if (read_files_)
        ReadSettings();
}

PlayerManager& PlayerManager::InstanceWithoutFiles()
{
    Reset();
    read_files_ = false;
    struct Restore {
        ~Restore() { read_files_ = true; }
    } restore;
    return Instance();
}

void PlayerManager::LoadProfile(int number)
{
    const norv::FilesystemString path = ProfilePath(number);
    if (!norv::File::exists(path))
        return;
    // A file that cannot be read keeps its number, so no player is saved
    // over it.
    norv::File file(path, norv::File::read_mode);
    if (!file.is_open()) {
        WarnOfProfileFile(path, "cannot be read (" + file.get_failure() + "); it is left as it is");
        return;
    }
    auto player = std::make_unique<Player>(number);
    ByteStreamFile stream(file);
    if (!player->Load(stream)) {
        const char* why = file.get_size() == 0 ? "is empty" : "breaks off or holds counts its bytes lack";
        if (!KeepDamagedFile(path, file)) {
            WarnOfProfileFile(path, norv::String(why) + " and no copy of it could be kept; it is left as it is");
            return;
        }
        WarnOfProfileFile(path, norv::String(why) + "; a copy is kept as " +
                                    norv::PathMacros::get_file_name(path.get_text()) + ".damaged");
    }
    players_.push_back(std::move(player));
}

void PlayerManager::ReadSettings()
{
    const norv::FilesystemString path = SettingsPath();
    if (!norv::File::exists(path))
        return;
    norv::File file(path, norv::File::read_mode);
    if (!file.is_open()) {
        WarnOfProfileFile(path, "cannot be read (" + file.get_failure() + "); it is left as it is");
        settings_saved_ = false;
        return;
    }
    ByteStreamFile stream(file);
    std::int32_t position = 0;
    if (!ReadInt(stream, position)) {
        settings_saved_ = KeepDamagedFile(path, file);
        WarnOfProfileFile(path, settings_saved_ ? "is short; a copy is kept as settings.dat.damaged"
                                                : "is short and no copy of it could be kept; it is left as it is");
    }
    current_ = position >= 0 && position < GetCount() ? position : 0;
}

int PlayerManager::FreeNumber() const
{
    for (int number = 0; number < profile_numbers; ++number) {
        const bool held = std::any_of(players_.begin(), players_.end(),
                                      [number](const auto& player) { return player->GetFileNumber() == number; });
        if (!held && !norv::File::exists(ProfilePath(number)))
            return number;
    }
    return -1;
}

Player& PlayerManager::GetCurrentPlayer()
{
    return *players_[HasCurrent() ? static_cast<std::size_t>(current_) : 0];
}

int PlayerManager::AddPlayer(const norv::String& name)
{
    const int number = GetCount() < MaxPlayers ? FreeNumber() : -1;
    if (number < 0)
        return -1;
    auto player = std::make_unique<Player>(number);
    player->SetName(name);
    // In number order, as the next start lists them.
    const auto at = std::find_if(players_.begin(), players_.end(),
                                 [number](const auto& other) { return other->GetFileNumber() > number; });
    current_ = static_cast<int>(at - players_.begin());
    players_.insert(at, std::move(player));
    return number;
}

void PlayerManager::DeletePlayer(int position)
{
    if (GetCount() < 2 || position < 0 || position >= GetCount())
        return;
    const SaveBurst burst;
    // One step at a time, each leaving a folder that loads as the old list or
    // the new one: the player's file goes first, then each later file moves
    // down into the number the one before it left.
    int free_number = players_[static_cast<std::size_t>(position)]->GetFileNumber();
    if (!RemoveProfileFile(ProfilePath(free_number))) {
        WarnOfProfileFile(ProfilePath(free_number), "cannot be removed; the player stays");
        SaveBurst::Failed();
        return;
    }
    players_.erase(players_.begin() + position);
    if (current_ == position)
        current_ = 0;
    else if (current_ > position)
        --current_;
    for (auto later = players_.begin() + position; later != players_.end(); ++later) {
        const int number = (*later)->GetFileNumber();
        // A file that will not move keeps its number, and so do those after it.
        if (!MoveProfileFile(ProfilePath(number), ProfilePath(free_number)))
            break;
        (*later)->SetFileNumber(free_number);
        free_number = number;
    }
    for (const auto& player : players_)
        player->SaveToFile();
}

bool PlayerManager::HasPlayer(const norv::String& name) const
{
    for (const auto& player : players_) {
        if (player->GetName() == name)
            return true;
    }
    return false;
}

void PlayerManager::SaveSettings()
{
    const SaveBurst burst;
    const std::int32_t position = HasCurrent() ? current_ : -1;
    if (settings_saved_)
        SaveProfileFile(SettingsPath(), [position](ByteStream& stream) { WriteInt(stream, position); });
    // The menus switch the sound directly; the player keeps what it was.
    const GameSound& sound = GameSound::Instance();
    Player& player = GetCurrentPlayer();
    player.SetMusicOn(sound.music_on);
    player.SetEffectsOn(sound.effects_on);
    player.SaveToFile();
}

void PlayerManager::ApplySoundSettings()
{
    const Player& player = GetCurrentPlayer();
    GameSound& sound = GameSound::Instance();
    sound.music_volume = player.GetMusicVolume();
    sound.effects_volume = player.GetEffectsVolume();
    sound.effects_on = player.IsEffectsOn();
    // Sets the music player's volume too, silent while paused.
    sound.SetMusicEnabled(player.IsMusicOn());
}

void PlayerManager::SaveAll()
{
    const SaveBurst burst;
    SaveSettings();
    const Player& current = GetCurrentPlayer();
    for (const auto& player : players_) {
        if (player.get() != &current)
            player->SaveToFile();
    }
}
