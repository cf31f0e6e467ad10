#pragma once
// What the level and its shapes tell the achievements. Every call has an
// empty body here, which is what a level with achievements off gets.

#include <vector>

#include "norv/lib3d/node/node.h"

class Level;
class Shape;
class TurnTracker;

class LevelAchievements {
public:
    virtual ~LevelAchievements() = default;

    virtual void SetViewParent(norv::lib3d::node::Node*) {}
    virtual void OnLevelStart(Level&) {}
    virtual void OnUpdate(Level&, float) {}
    virtual void OnTurn(Level&, TurnTracker&) {}
    virtual void OnLevelEnd(Level&) {}
    // A frame's start: the fish's list of eaten shapes empties.
    virtual void OnFrameStart() {}

    // A chain the level collects.
    virtual void OnChainCollected(const std::vector<Shape*>&) {}
    // A monster of any kind about to die by collection or otherwise.
    virtual void OnMonsterDeath(Shape&) {}
    // A starred monster collected into the monsters bar.
    virtual void OnStarredCollected(Shape&) {}
    // A starred monster that dies uncollected.
    virtual void OnStarredLost(Shape&) {}
    // A rock about to die.
    virtual void OnRockDeath(Shape&) {}

    // A fish's mouth within eating reach of a starred monster, every frame
    // it stays there (FeedTheFish).
    virtual void OnFishFeeding(Shape&) {}
    // A starred monster near a fish's mouth but out of its reach, this
    // frame (HungryFish's list).
    virtual void OnFishNear(Shape&) {}
    // An underwater level collects a chain of six or more (Caviar).
    virtual void OnCaviar() {}
};
