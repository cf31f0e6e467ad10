/*
 * Holds the level's cannons and fires one, picked at random in proportion to its weight, once the
 * cool-down has run out. Until CoolBy has counted that wait down, another Shoot gives null.
 */
#include "quobble/play/cannon_set.h"

#include <algorithm>

#include "platform/random.h"

CannonSet::CannonSet(std::vector<std::unique_ptr<Cannon>> cannons) : cannons_(std::move(cannons))
{
    for (const auto& cannon : cannons_)
        total_weight_ += cannon->GetWeight();
}

Shape* CannonSet::Shoot(norv::lib3d::node::Node* root)
{
    if (cool_down_ > 0 || cannons_.empty())
        return nullptr;
    const float roll = total_weight_ * (static_cast<float>(norv::platform::rand15()) /
                                        static_cast<float>(norv::platform::rand15_max));
    // The running sum reaches the total, which no roll exceeds, at the last
    // cannon at the latest.
    Cannon* picked = cannons_.back().get();
    float sum = 0;
    // With weights 1 and 3, a roll of 2.5 skips the first cannon, whose sum is 1, and leaves the
    // last.
    for (auto cannon = cannons_.begin(); cannon + 1 != cannons_.end(); ++cannon) {
        sum += (*cannon)->GetWeight();
        if (sum >= roll) {
            picked = cannon->get();
            break;
        }
    }
    cool_down_ = CoolDown;
    last_ = picked;
    return picked->Fire(root);
}

void CannonSet::CoolBy(float dt)
{
    cool_down_ = std::max(0.0f, cool_down_ - dt);
}
