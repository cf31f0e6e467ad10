#pragma once
// The level's cannons: picks one by weight for every shot and waits a short
// cool-down between shots.

#include <memory>
#include <vector>

#include "quobble/play/cannon.h"

class CannonSet {
public:
    static constexpr float CoolDown = 0.125f;

    explicit CannonSet(std::vector<std::unique_ptr<Cannon>> cannons);

    // The new shape, or null while cooling down or without cannons.
    Shape* Shoot(norv::lib3d::node::Node* root);
    // Lowers the cool-down by dt, stopping at 0.
    void CoolBy(float dt);

    float GetCoolDown() const { return cool_down_; }
    float GetTotalWeight() const { return total_weight_; }
    const std::vector<std::unique_ptr<Cannon>>& GetCannons() const { return cannons_; }
    // The cannon that made the last shot, or null.
    const Cannon* GetLastCannon() const { return last_; }

private:
    std::vector<std::unique_ptr<Cannon>> cannons_;
    float total_weight_ = 0;
    float cool_down_ = 0;
    const Cannon* last_ = nullptr;
};
