#pragma once
// What one turn of a level did: a successful tap and everything it set off.
// The level fills it while the turn runs and sounds it at the turn's end
// (TurnEffects).

#include <list>
#include <vector>

#include "norv/math/vector2.h"

// A shape collected in the turn.
struct RemovedShapeEntry {
    int kind = 0;
    // -1 for the kinds that have no colour.
    int colour_index = -1;
    norv::math::Vector2<float> position;
    // Meaningful only for coloured shapes: it was iced, it was in a bubble.
    bool frozen = false;
    bool bubble = false;
};

struct TurnRecord {
    // Starred monsters collected.
    int monsters_collected = 0;
    // Starred monsters born from long chains (a monster evolved).
    int monsters_born = 0;
    // Bottles collected (a power-up taken); a bottle makes no removed entry.
    int bottles_collected = 0;
    int bombs_exploded = 0;
    // Where the tapped shape was.
    norv::math::Vector2<float> press_position;
    // Every collected shape but the bottles, starred monsters included, in
    // order of death.
    std::list<RemovedShapeEntry> removed_shapes;
};

// The game sound's effects a turn plays at its end, in order: collected
// monsters, an evolved monster, a taken power-up, then the sound of what was
// removed: a bubble, ice, or else a plain group.
std::vector<int> TurnEffects(const TurnRecord& turn);
