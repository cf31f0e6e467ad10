#include "quobble/play/underwater_level.h"

#include "quobble/play/shape.h"

void UnderwaterLevel::SpawnFromCannons()
{
    Shape* shot = Shoot();
    if (shot == nullptr)
        return;
    // Slowed before it joins, so whoever watches sees the speed it flies at.
    const norv::math::Vector2<float> velocity = shot->GetLinearVelocity();
    shot->SetLinearVelocity({velocity.x * ShotSlowing, velocity.y * ShotSlowing});
    AddShot(shot);
}

void UnderwaterLevel::CollectChain(const std::vector<Shape*>& chain, Shape* picked)
{
    if (chain.size() >= CaviarChainLength)
        GetAchievements().OnCaviar();
    Level::CollectChain(chain, picked);
}
