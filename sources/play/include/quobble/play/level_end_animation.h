#pragma once
// The sequences a level plays when it ends, before it reports its result:
// the win (label, a bonus for every starred monster, the remaining chains
// collected) and the loss (label).

#include <memory>

#include "quobble/kit/sequence_animation.h"

class Level;

class LevelEndAnimation : public SequenceAnimation {
public:
    static constexpr int StarredBonus = 200;
    static constexpr float BonusStepTime = 0.5f;
    static constexpr float CollectStepTime = 0.07f;
    static constexpr float PauseTime = 1.0f;

    static std::unique_ptr<LevelEndAnimation> Won(Level& level);
    static std::unique_ptr<LevelEndAnimation> Lost(Level& level);

    // Level::ReportResult.
    void OnFinished() override;

private:
    explicit LevelEndAnimation(Level& level);

    Level& level_;
};
