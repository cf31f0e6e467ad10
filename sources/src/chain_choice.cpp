/*
 * Picks the living character with the longest chain that meets the level's minimum; a level that
 * isn't running gives an untouched choice.
 */
#include "quobble/chain_choice.h"

#include "quobble/level.h"
#include "quobble/shape.h"

ChainChoice ChooseChain(Level& level)
{
    ChainChoice choice;
    if (!level.IsRunning())
        return choice;
    // One below the minimum, so that the strict comparison accepts a chain of just the minimum:
    // for 3 it starts at 2. Of equally long chains the first one found stays.
    choice.length = level.GetParameters().minimum_chain_length - 1;
    for (Shape* shape : level.GetShapes()) {
        if (!shape->IsKind(Shape::CharacterKind) || shape->IsDying())
            continue;
        const int length = static_cast<int>(shape->GetChain().size());
        if (length > choice.length) {
            choice.length = length;
            choice.shape = shape;
        }
    }
    return choice;
}
