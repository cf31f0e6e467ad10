#pragma once
// The game's one way to sound: the thirteen effects by number, the two
// music themes, and the player's sound choices. The application installs the
// sound that plays (its SoundManager); until one is installed, as in tools
// and tests below the application, a silent one answers and keeps the
// choices. Main thread only.

#include "norv/core/basic_string.h"

class GameSound {
public:
    // The effect numbers.
    enum Effect {
        ButtonClick,
        AchievementUnlock,
        BubblePop,
        GroupRemoved,
        IceMeltdown,
        LevelComplete,
        LevelLost,
        LightningStrike,
        MonsterCollected,
        MonsterEvolved,
        MonsterDied,
        PowerUp,
        RemoveFailed,
        EffectCount
    };

    GameSound() = default;
    // A sound that goes is no longer installed.
    virtual ~GameSound();
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // The installed sound, else the silent one.
    static GameSound& Instance();
    // `sound`, kept by its maker, answers Instance() until it goes or
    // another is installed.
    static void Install(GameSound& sound);

    static void Play(int number) { Instance().PlayEffect(number); }

    // A number outside the effects plays nothing.
    virtual void PlayEffect(int number);
    // A resource name without extension.
    virtual void PlaySound(const norv::String& name);
    virtual void PlayMusic(const norv::String& name);
    void PlayMainTheme();
    void PlayDangerTheme();
    // Stores the switch; the music sounds only while it is on and nothing
    // holds a pause.
    virtual void SetMusicEnabled(bool on);

    // The player's choices, read and written directly by the profiles, the
    // menus and the application.
    bool effects_on = true;
    bool music_on = true;
    // Above 0 (the window is inactive, a game is paused) the music is silent.
    int pause_count = 0;
    // 0 to 1.
    float effects_volume = 1.0f;
    float music_volume = 1.0f;

private:
    static inline GameSound* installed_ = nullptr;
};
