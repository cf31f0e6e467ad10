#pragma once
// A level under water: every shot leaves its cannon at a quarter of the
// speed, and a long chain earns the Caviar achievement.

#include <vector>

#include "quobble/play/level.h"

class UnderwaterLevel : public Level {
public:
    static constexpr float ShotSlowing = 0.25f;
    static constexpr std::size_t CaviarChainLength = 6;

    using Level::Level;

    void SpawnFromCannons() override;
    void CollectChain(const std::vector<Shape*>& chain, Shape* picked) override;
};
