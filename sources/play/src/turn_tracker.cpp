/*
 * Gathers what one turn collects and, at its end, turns it into a combo, tells the level and files
 * the record among the past turns. The combo depends on those past records, so their order
 * matters.
 */
#include "quobble/play/turn_tracker.h"

#include <algorithm>

#include "quobble/play/character.h"
#include "quobble/play/level.h"

TurnTracker::TurnTracker(Level* level) : level_(level), current_(std::make_unique<TurnRecord>()) {}

void TurnTracker::EndTurn()
{
    const int combo = CurrentCombo();
    best_combo_ = std::max(best_combo_, combo);
    if (level_ != nullptr) {
        if (combo >= 2 && level_->GetHud() != nullptr)
            level_->GetHud()->ShowCombo(current_->press_position, combo);
        level_->GetEvents().OnTurn(*this, combo);
        level_->OnMoveEnd(*this);
    }
    // Moved only now, because the combo and the calls above read current_. Newest goes first, as
    // CollectedRun expects.
    past_.push_front(std::move(current_));
    current_ = std::make_unique<TurnRecord>();
}

void TurnTracker::AddCollectedMonster(Shape& shape)
{
    current_->monsters_collected += 1;
    current_->removed_shapes.push_back(MakeRemovedShapeEntry(shape));
}

int TurnTracker::CurrentCombo() const
{
    return current_->monsters_collected == 0 ? 1 : CollectedRun();
}

int TurnTracker::CollectedRun() const
{
    // With 2 collected now and 1, 3, 0, 5 in the past turns, newest first, the run is 2 + 1 + 3 =
    // 6: the empty turn ends it.
    int run = current_->monsters_collected;
    for (const std::unique_ptr<TurnRecord>& turn : past_) {
        if (turn->monsters_collected == 0)
            break;
        run += turn->monsters_collected;
    }
    return run;
}

RemovedShapeEntry MakeRemovedShapeEntry(Shape& shape)
{
    RemovedShapeEntry entry;
    entry.kind = shape.GetKind();
    entry.position = shape.GetPixelPosition();
    if (shape.IsKind(Shape::CharacterKind)) {
        entry.colour_index = shape.GetColourIndex();
        if (const auto* character = dynamic_cast<const Character*>(&shape)) {
            entry.frozen = character->IsFrozen();
            entry.bubble = character->IsBubble();
        }
    }
    return entry;
}
