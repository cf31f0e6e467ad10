/*
 * Holds the game's players, one numbered profile file each, and the settings file that remembers
 * which is current. A player's position in players_ equals its file number, and the numbers must
 * run from 0 without gaps, because loading stops at the first file that does not open. Once built,
 * the manager holds at least one player: the constructor adds a default one and deletion refuses
 * the last. The sound switches travel both ways between the current player and SoundManager.
 */
#include "quobble/player_manager.h"

#include "norv/core/file.h"
#include "quobble/byte_stream_file.h"
#include "quobble/profile_files.h"
#include "quobble/sound_manager.h"

PlayerManager::PlayerManager()
{
    for (int number = 0; read_files_ && number < MaxPlayers; ++number) {
        norv::File file(ProfilePath(number), norv::File::read_mode);
        if (!file.is_open())
            break;
        auto player = std::make_unique<Player>(number);
        ByteStreamFile stream(file);
        player->Load(stream);
        players_.push_back(std::move(player));
    }
    if (players_.empty()) {
        // Written at the first save.
        players_.push_back(std::make_unique<Player>(0));
        return;
    }
    ReadSettings();
}

PlayerManager& PlayerManager::InstanceWithoutFiles()
{
    Reset();
    read_files_ = false;
    // A destructor puts the flag back, so that it is restored even if building the instance
    // throws.
    struct Restore {
        ~Restore() { read_files_ = true; }
    } restore;
    return Instance();
}

void PlayerManager::ReadSettings()
{
    norv::File file(SettingsPath(), norv::File::read_mode);
    ByteStreamFile stream(file);
    std::int32_t position = 0;
    ReadInt(stream, position);
    // With 3 players, a stored 2 is kept, while 3, or the -1 SaveSettings writes for no current
    // player, gives 0.
    current_ = position >= 0 && position < GetCount() ? position : 0;
}

Player& PlayerManager::GetCurrentPlayer()
{
    return *players_[HasCurrent() ? static_cast<std::size_t>(current_) : 0];
}

int PlayerManager::AddPlayer(const norv::String& name)
{
    if (GetCount() >= MaxPlayers)
        return -1;
    const int number = GetCount();
    auto player = std::make_unique<Player>(number);
    player->SetName(name);
    players_.push_back(std::move(player));
    current_ = number;
    return number;
}

void PlayerManager::DeletePlayer(int position)
{
    if (GetCount() < 2 || position < 0 || position >= GetCount())
        return;
    const int old_count = GetCount();
    players_.erase(players_.begin() + position);
    // With players 0 to 3 and 3 current, deleting 1 makes 2 current; the three players left are
    // saved as files 0 to 2, and file 3 goes.
    if (current_ == position)
        current_ = 0;
    else if (current_ > position)
        --current_;
    bool saved = true;
    for (int number = 0; number < GetCount(); ++number) {
        Player& player = *players_[static_cast<std::size_t>(number)];
        player.SetFileNumber(number);
        // SaveToFile stands left of the &&, so later players are still written after one save
        // fails.
        saved = player.SaveToFile() && saved;
    }
    // Should a save have failed, the highest file may still hold the only
    // copy of a player.
    if (saved)
        norv::File::remove(ProfilePath(old_count - 1));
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
    const std::int32_t position = HasCurrent() ? current_ : -1;
    SaveProfileFile(SettingsPath(), [position](ByteStream& stream) { WriteInt(stream, position); });
    // The menus switch the sound directly; the player keeps what it was.
    const SoundManager& sound = SoundManager::Instance();
    Player& player = GetCurrentPlayer();
    player.SetMusicOn(sound.music_on);
    player.SetEffectsOn(sound.effects_on);
    player.SaveToFile();
}

// Call it after the current player changes: SaveSettings copies the sound switches into whoever is
// current, and would otherwise store the previous player's.
void PlayerManager::ApplySoundSettings()
{
    const Player& player = GetCurrentPlayer();
    SoundManager& sound = SoundManager::Instance();
    sound.music_volume = player.GetMusicVolume();
    sound.effects_volume = player.GetEffectsVolume();
    sound.effects_on = player.IsEffectsOn();
    // Sets the music player's volume too, silent while paused.
    sound.SetMusicEnabled(player.IsMusicOn());
}

void PlayerManager::SaveAll()
{
    SaveSettings();
    const Player& current = GetCurrentPlayer();
    for (const auto& player : players_) {
        // SaveSettings has already written the current player.
        if (player.get() != &current)
            player->SaveToFile();
    }
}
