#pragma once
// The game's one way to sound: the thirteen effects by number, the two
// music themes (cross-faded by the music player underneath), and the
// player's sound choices. Needs a sound hardware when first asked for; the
// application updates the music player once a frame. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "norv/core/basic_string.h"
#include "norv/noise/channel.h"
#include "norv/noise/music_player.h"
#include "quobble/kit/game_singleton.h"
#include "quobble/profiles/turn_record.h"

class SoundManager : public norv::noise::MusicPlayer, public GameSingleton<SoundManager> {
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

    static void Play(int number) { Instance().PlayEffect(number); }

    // A number outside the effects plays nothing.
    void PlayEffect(int number);
    // A resource name without extension. A sound no decoder opens throws
    // out of here, and is asked for again at its next play.
    void PlaySound(const norv::String& name);
    // The music volume applies even while paused: callers that pause set it
    // again through SetMusicEnabled.
    void PlayMusic(const norv::String& name);
    void PlayMainTheme();
    void PlayDangerTheme();
    // Stores the switch; the music sounds only while it is on and nothing
    // holds a pause.
    void SetMusicEnabled(bool on);
    // Collected monsters, an evolved monster, a taken power-up, then the
    // sound of what was removed: a bubble, ice, or else a plain group.
    void PlayTurnEffects(const TurnRecord& turn);
    // The effects PlayTurnEffects plays for the turn, in order.
    static std::vector<int> TurnEffects(const TurnRecord& turn);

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
    friend class GameSingleton<SoundManager>;

    SoundManager();

    // Whether the sound started.
    bool StartSound(const norv::String& name);

    // One channel per name, made on its first play and kept; the manager's
    // answer is kept even when it is none.
    std::map<norv::String, std::unique_ptr<norv::noise::Channel>> channels_;
};
