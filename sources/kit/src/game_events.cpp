/*
 * Hands out one shared GameEvents object, made on the first call.
 */
#include "quobble/kit/game_events.h"

GameEvents& GameEvents::Get()
{
    static GameEvents events;
    return events;
}
