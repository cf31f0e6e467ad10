/*
 * Plays sound effects by number or name and starts music, and reports effects and music requests
 * through GameEvents. Effects go through one channel for each name, made at first use and kept in
 * channels_.
 */
#include "quobble/app/sound_manager.h"

#include <string>

#include "norv/noise/manager.h"
#include "quobble/kit/game_events.h"

namespace {

// Resource names without extension, by effect number.
const char* const effect_names[SoundManager::EffectCount] = {
    "data/sounds/button_click",    "data/sounds/achievement_unlock", "data/sounds/bubble_pop",
    "data/sounds/group_removed",   "data/sounds/ice_meltdown",       "data/sounds/level_complete",
    "data/sounds/level_lost",      "data/sounds/lightning_strike",   "data/sounds/monster_collected",
    "data/sounds/monster_evolved", "data/sounds/monster_died",       "data/sounds/power_up",
    "data/sounds/remove_failed",
};

constexpr double music_fade_seconds = 2.0;

std::string text(const norv::String& name) { return std::string(name.begin(), name.end()); }

} // namespace

SoundManager::SoundManager() : MusicPlayer(music_fade_seconds) {}

void SoundManager::PlayEffect(int number)
{
    if (number < 0 || number >= EffectCount)
        return;
    // StartSound is false when effects are off or there is no channel, so the event reports only
    // effects that were played.
    if (StartSound(effect_names[number]) && GameEvents::Get().effect_played)
        GameEvents::Get().effect_played(number);
}

void SoundManager::PlaySound(const norv::String& name) { StartSound(name); }

bool SoundManager::StartSound(const norv::String& name)
{
    if (!effects_on)
        return false;
    auto cached = channels_.find(name);
    if (cached == channels_.end()) {
        auto made =
            norv::noise::Manager::create_immortal_static_channel(norv::Atom("2D"), norv::FilesystemString(name, true));
        // A null channel is stored too: later requests for that name find it and return false
        // without another attempt.
        cached = channels_.emplace(name, std::move(made)).first;
    }
    norv::noise::Channel* const channel = cached->second.get();
    if (channel == nullptr)
        return false;
    channel->change_attribute(norv::Atom("Loop"), 0.0);
    channel->change_attribute(norv::Atom("Volume"), effects_volume);
    channel->play();
    return true;
}

void SoundManager::PlayMusic(const norv::String& name)
{
    play(norv::FilesystemString(name, true));
    // With music off the piece is still started, at volume 0, so SetMusicEnabled only has to raise
    // the volume.
    set_volume(music_on ? music_volume : 0.0f);
    if (GameEvents::Get().music_requested)
        GameEvents::Get().music_requested(text(name));
}

void SoundManager::SetMusicEnabled(bool on)
{
    music_on = on;
    // Music counted as paused stays at 0 even when switched on.
    set_volume(music_on && pause_count == 0 ? music_volume : 0.0f);
}
