#pragma once
// The level's turns: the record of the turn under way, every finished turn
// newest first, and the combos they add up to.

#include <list>
#include <memory>

#include "quobble/play/turn_record.h"

class Level;
class Shape;

class TurnTracker {
public:
    explicit TurnTracker(Level* level);

    // Closes the current turn: works out its combo (shown when 2 or more),
    // runs Level::OnMoveEnd, files the record first and starts a new one.
    void EndTurn();
    // A starred monster collected in this turn: counted, with its entry.
    void AddCollectedMonster(Shape& shape);

    TurnRecord& GetCurrent() { return *current_; }
    const TurnRecord& GetCurrent() const { return *current_; }
    // Newest first.
    const std::list<std::unique_ptr<TurnRecord>>& GetPastTurns() const { return past_; }
    // Finished turns.
    int GetTurnCount() const { return static_cast<int>(past_.size()); }
    int GetBestCombo() const { return best_combo_; }
    // The current turn's combo: 1 without a collected starred monster, else
    // its count plus those of the past turns back to the first that
    // collected none.
    int CurrentCombo() const;
    // The same sum without the rule for an empty current turn: the chain
    // score's multiplier.
    int CollectedRun() const;
    Level* GetLevel() const { return level_; }

private:
    Level* level_;
    std::list<std::unique_ptr<TurnRecord>> past_;
    std::unique_ptr<TurnRecord> current_;
    int best_combo_ = 0;
};

// The entry a shape leaves when it is collected.
RemovedShapeEntry MakeRemovedShapeEntry(Shape& shape);
