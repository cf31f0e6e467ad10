/*
 * Starts sound effects and music and tells the GameEvents listeners about them. A turn's record
 * becomes a list of effect numbers, each number a resource name, and each name a channel that is
 * created on first use and kept in channels_. Switching effects off keeps new ones from starting,
 * while switching music off only sets its volume to 0.
 */
#include "quobble/profiles/sound_manager.h"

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
    // Listeners hear only of effects that were started, not of those refused while effects are
    // off.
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
        // A null channel is kept too, so later requests for that name return false without another
        // attempt to create it.
        cached = channels_.emplace(name, std::move(made)).first;
    }
    norv::noise::Channel* const channel = cached->second.get();
    if (channel == nullptr)
        return false;
    channel->change_attribute(norv::Atom("Loop"), 0.0);
    // Set at every start, so a changed effects_volume reaches a cached channel the next time it
    // plays.
    channel->change_attribute(norv::Atom("Volume"), effects_volume);
    channel->play();
    return true;
}

void SoundManager::PlayMusic(const norv::String& name)
{
    play(norv::FilesystemString(name, true));
    // The track is started even with music off, so SetMusicEnabled can bring it in later by volume
    // alone.
    set_volume(music_on ? music_volume : 0.0f);
    if (GameEvents::Get().music_requested)
        GameEvents::Get().music_requested(text(name));
}

void SoundManager::PlayMainTheme() { PlayMusic("data/music/main_theme"); }

void SoundManager::PlayDangerTheme() { PlayMusic("data/music/danger_theme"); }

void SoundManager::SetMusicEnabled(bool on)
{
    music_on = on;
    // With music switched on while pause_count is 1, the volume stays 0.
    set_volume(music_on && pause_count == 0 ? music_volume : 0.0f);
}

std::vector<int> SoundManager::TurnEffects(const TurnRecord& turn)
{
    // A monster evolved when one was born from a chain; a power-up was taken
    // when a bottle was collected.
    std::vector<int> effects;
    if (turn.monsters_collected > 0)
        effects.push_back(MonsterCollected);
    if (turn.monsters_born > 0)
        effects.push_back(MonsterEvolved);
    if (turn.bottles_collected > 0)
        effects.push_back(PowerUp);

    // Flags rather than counts, so three bubbles and one frozen shape give one BubblePop and one
    // IceMeltdown.
    bool bubble = false;
    bool ice = false;
    for (const RemovedShapeEntry& shape : turn.removed_shapes) {
        bubble = bubble || shape.bubble;
        ice = ice || shape.frozen;
    }
    if (bubble)
        effects.push_back(BubblePop);
    if (ice)
        effects.push_back(IceMeltdown);
    // The plain sound stands in when neither special one applies, which includes a turn with no
    // removed shapes.
    if (!bubble && !ice)
        effects.push_back(GroupRemoved);
    return effects;
}

void SoundManager::PlayTurnEffects(const TurnRecord& turn)
{
    for (int effect : TurnEffects(turn))
        PlayEffect(effect);
}
