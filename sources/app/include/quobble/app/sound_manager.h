#pragma once
// The game sound that plays: the effects on channels of their own and the
// two music themes cross-faded by the music player underneath. Needs a sound
// hardware when first asked for; the application installs it as the game's
// sound and updates the music player once a frame. Main thread only.

#include <map>
#include <memory>

#include "norv/core/basic_string.h"
#include "norv/noise/channel.h"
#include "norv/noise/music_player.h"
#include "quobble/kit/game_singleton.h"
#include "quobble/kit/game_sound.h"

class SoundManager : public GameSound, public norv::noise::MusicPlayer, public GameSingleton<SoundManager> {
public:
    // The manager itself, made on first use; GameSound::Instance() answers
    // with the installed sound.
    using GameSingleton<SoundManager>::Instance;

    void PlayEffect(int number) override;
    // A sound no decoder opens throws out of here, and is asked for again at
    // its next play.
    void PlaySound(const norv::String& name) override;
    // The music volume applies even while paused: callers that pause set it
    // again through SetMusicEnabled.
    void PlayMusic(const norv::String& name) override;
    void SetMusicEnabled(bool on) override;

private:
    friend class GameSingleton<SoundManager>;

    SoundManager();

    // Whether the sound started.
    bool StartSound(const norv::String& name);

    // One channel per name, made on its first play and kept; the manager's
    // answer is kept even when it is none.
    std::map<norv::String, std::unique_ptr<norv::noise::Channel>> channels_;
};
