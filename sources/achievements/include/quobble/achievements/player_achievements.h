#pragma once
// The achievements a game level tells: the current player's collection.
// The level's passes go to the collection, which filters them; the direct
// hooks reach their achievements themselves and act only for one that is
// not achieved and takes part in the level.

#include "quobble/play/level_achievements.h"

class PlayerAchievements : public LevelAchievements {
public:
    void SetViewParent(norv::lib3d::node::Node* parent) override;
    void OnLevelStart(Level& level) override;
    void OnUpdate(Level& level, float dt) override;
    void OnTurn(Level& level, TurnTracker& turns) override;
    void OnLevelEnd(Level& level) override;
    void OnFrameStart() override;

    void OnChainCollected(const std::vector<Shape*>& chain) override;
    void OnMonsterDeath(Shape& shape) override;
    void OnStarredCollected(Shape& monster) override;
    void OnStarredLost(Shape& monster) override;
    void OnRockDeath(Shape& rock) override;
    void OnFishFeeding(Shape& monster) override;
    void OnFishNear(Shape& monster) override;
    void OnCaviar() override;
};
