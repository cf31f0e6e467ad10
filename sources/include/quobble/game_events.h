#pragma once
// What the game does that a headless run reports: the sound effects it
// plays, the music it asks for and the player files it writes whole. Unset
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

    static GameEvents& Get();
};
