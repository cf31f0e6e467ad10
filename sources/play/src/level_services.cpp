/*
 * Builds the default services, with a new achievements object per call and effects sent to
 * GameSound.
 */
#include "quobble/play/level_services.h"

#include "quobble/kit/game_sound.h"

LevelServices CommonLevelServices()
{
    LevelServices services;
    services.achievements = std::make_shared<LevelAchievements>();
    services.play_effect = [](int effect) { GameSound::Play(effect); };
    return services;
}
