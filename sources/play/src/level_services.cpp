#include "quobble/play/level_services.h"

#include "quobble/profiles/sound_manager.h"

LevelServices CommonLevelServices()
{
    LevelServices services;
    services.achievements = std::make_shared<LevelAchievements>();
    services.play_effect = [](int effect) { SoundManager::Play(effect); };
    return services;
}
