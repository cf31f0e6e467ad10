#pragma once
// The players whose profiles are in the profile folder, up to five, and the
// current one; "settings.dat" remembers which one that is. The list is in
// profile number order; numbers may have gaps, which a player's file keeps
// (see DeletePlayer), and a file the game cannot read holds its number, so
// nothing is ever saved over it.

#include <memory>
#include <vector>

#include "norv/core/basic_string.h"
#include "quobble/kit/game_singleton.h"
#include "quobble/profiles/player.h"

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

    // Adds a fresh player of that name under the lowest number that no
    // player and no file holds, at its place in the list, and makes it
    // current; answers the number, or -1 when five players exist or no
    // number is free. Nothing is written.
    int AddPlayer(const norv::String& name);
    // With two players or more, removes the one at that position: its file
    // is removed, each later player's file moves down into the number the
    // one before it left, and every player is saved. Each step leaves files
    // that load as the old list or the new one, never a player twice or
    // lost. A file that cannot be removed keeps the player. When it was
    // current, the first player becomes current.
    void DeletePlayer(int position);
    bool HasPlayer(const norv::String& name) const;

    // Writes the current position to the settings file (unless the file was
    // there and could not be read), takes the game sound's two switches into
    // the current player and saves it.
    void SaveSettings();
    // The current player's volumes and switches into the game sound.
    void ApplySoundSettings();
    // At shut-down: SaveSettings, then every other player in list order.
    void SaveAll();

private:
    friend class GameSingleton<PlayerManager>;

    // Loads the profile files that read, in number order, at most five;
    // without any, one fresh player. A file that cannot be read is logged and
    // left alone; a damaged one is logged, kept aside as "<name>.damaged",
    // and its player starts from what it holds. The settings file picks the
    // current one; a missing or short file, or a position outside the list,
    // makes the first current.
    PlayerManager();

    void LoadProfile(int number);
    void ReadSettings();
    // The lowest profile number no player and no file holds; -1 when none is.
    int FreeNumber() const;
    bool HasCurrent() const { return current_ >= 0 && current_ < GetCount(); }

    std::vector<std::unique_ptr<Player>> players_;
    int current_ = 0;
    // False when a settings file is there that could not be read.
    bool settings_saved_ = true;
    static inline bool read_files_ = true;
};
