#pragma once
// What the game does that a headless run reports: the sound effects it
// plays, the music it asks for, the player files it writes whole, and the
// levels the game screen starts, ends and pauses, and the leaderboards' rows. Unset
// by default; the run sets them before the game starts. Main thread only.

#include <functional>
#include <string>

struct GameEvents {
    // An effect number (0 to 12) as it starts playing.
    std::function<void(int number)> effect_played;
    // A music name as asked, such as "data/music/main_theme".
    std::function<void(const std::string& name)> music_requested;
    // A profile or settings file written whole, by its name in the profile
    // folder ("profile0.dat", "settings.dat").
    std::function<void(const std::string& file_name)> file_saved;
    // A level started on the game screen: its number, mode (0 Standard,
    // 1 Zen) and file name as the level list gives them.
    std::function<void(int number, int mode, const std::string& file_name)> level_started;
    // The game screen shows a level's result, before its saves: the score
    // given, and the turns and best combo the finish window shows.
    std::function<void(bool won, int score, int turns, int combo)> level_ended;
    // The game screen's pause state changed.
    std::function<void(bool paused)> pause_changed;
    // The leaderboards screen made a row: its mode (0 Standard, 1 Zen), its
    // score as shown and its name text ("1. " and the name), in UTF-8.
    std::function<void(int mode, const std::string& value, const std::string& text)> leaderboard_row;

    // The page (from 0) of the level map or the achievements: the one it
    // shows once set up, then each one its scroll reports.
    std::function<void(int page)> page_shown;
    // A level loaded a tutorial script by its name; the script's hint, by
    // its number from 0, was shown or hidden.
    std::function<void(const std::string& name)> tutorial_loaded;
    std::function<void(int index, const std::string& scene)> hint_shown;
    std::function<void(int index)> hint_hidden;
    // An achievement of the current player's collection unlocked, by its
    // name.
    std::function<void(const std::string& name)> achievement_unlocked;
    static GameEvents& Get();
};
