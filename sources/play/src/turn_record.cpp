#include "quobble/play/turn_record.h"

#include "quobble/kit/game_sound.h"

std::vector<int> TurnEffects(const TurnRecord& turn)
{
    // A monster evolved when one was born from a chain; a power-up was taken
    // when a bottle was collected.
    std::vector<int> effects;
    if (turn.monsters_collected > 0)
        effects.push_back(GameSound::MonsterCollected);
    if (turn.monsters_born > 0)
        effects.push_back(GameSound::MonsterEvolved);
    if (turn.bottles_collected > 0)
        effects.push_back(GameSound::PowerUp);

    bool bubble = false;
    bool ice = false;
    for (const RemovedShapeEntry& shape : turn.removed_shapes) {
        bubble = bubble || shape.bubble;
        ice = ice || shape.frozen;
    }
    if (bubble)
        effects.push_back(GameSound::BubblePop);
    if (ice)
        effects.push_back(GameSound::IceMeltdown);
    if (!bubble && !ice)
        effects.push_back(GameSound::GroupRemoved);
    return effects;
}
