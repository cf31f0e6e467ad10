#pragma once
// The players whose profiles are in the profile folder, up to five, and the
// current one; "settings.dat" remembers which one that is.

#include <memory>
#include <vector>

#include "norv/core/basic_string.h"
#include "quobble/game_singleton.h"
#include "quobble/player.h"

class PlayerManager : public GameSingleton<PlayerManager> {
public:
    static constexpr int MaxPlayers = 5;

    // For tools that play without the players' files: a new manager, made
    // now in place of any other, that read no file and holds one fresh
    // player.
    static PlayerManager& InstanceWithoutFiles();

    // When no position is current, the first player stands in, so there
    // always is a current player.
    Player& GetCurrentPlayer();
    // -1 when no position of the list is current.
    int GetCurrentPosition() const { return current_; }
    // A position outside the list leaves none current, which the settings
    // file records as -1.
    void SetCurrentPosition(int position) { current_ = position; }
    int GetCount() const { return static_cast<int>(players_.size()); }
    Player& GetPlayer(int position) { return *players_.at(static_cast<std::size_t>(position)); }
    // In profile number order.
    const std::vector<std::unique_ptr<Player>>& GetPlayers() const { return players_; }

    // Appends a fresh player of that name with the next profile number and
    // makes it current; -1 when five exist. Nothing is written.
    int AddPlayer(const norv::String& name);
    // With two players or more, removes the one at that position: the
    // players after it are saved under their new numbers first, and then
    // the highest profile file, which no player uses any more, is removed.
    // When it was current, the first player becomes current.
    void DeletePlayer(int position);
    bool HasPlayer(const norv::String& name) const;

    // Writes the current position to the settings file, takes the game
    // sound's two switches into the current player and saves it.
    void SaveSettings();
    // The current player's volumes and switches into the game sound.
    void ApplySoundSettings();
    // At shut-down: SaveSettings, then every other player in list order.
    void SaveAll();

private:
    friend class GameSingleton<PlayerManager>;

    // Loads profile0.dat, profile1.dat, ... up to the first missing one and
    // at most five; without any, one fresh player. The settings file picks
    // the current one; a missing or short file, or a position outside the
    // list, makes the first current.
    PlayerManager();

    void ReadSettings();
    bool HasCurrent() const { return current_ >= 0 && current_ < GetCount(); }

    std::vector<std::unique_ptr<Player>> players_;
    int current_ = 0;
    static inline bool read_files_ = true;
};
