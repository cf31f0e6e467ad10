#include <cmath>

#include "norv/core/string_table.h"
#include "quobble/kit/animation_player.h"
#include "quobble/play/bomb_shape.h"
#include "quobble/play/level.h"
#include "quobble/play/lightning_chain.h"
#include "quobble/profiles/player_manager.h"

namespace {

// A bound no candidate on the field reaches: any candidate may become the
// bomb, the nearest one wins.
constexpr float BombReach = 10000;

} // namespace

void Level::MakeBomb(TurnTracker& turns)
{
    next_bomb_score_ += BombScoreStep;
    const norv::math::Vector2<float> press = turns.GetCurrent().press_position;
    Shape* nearest = nullptr;
    float nearest_distance = BombReach;
    for (Shape* shape : shapes_) {
        // Plain monsters only: a starred monster or a bomb stays what it is.
        if (shape->IsDying() || shape->GetKind() != Shape::CharacterKind ||
            shape->GetChainLength() < parameters_.minimum_chain_length)
            continue;
        const norv::math::Vector2<float>& at = shape->GetPixelPosition();
        // A plain distance in pixels, not a squared one; the first of equals
        // stays.
        const float distance = std::hypot(at.x - press.x, at.y - press.y);
        if (distance < nearest_distance) {
            nearest = shape;
            nearest_distance = distance;
        }
    }
    if (nearest == nullptr)
        return;
    BombShape* bomb = BombShape::MakeFrom(*nearest, world_.get());
    bomb->SetRootNode(root_);
    bomb->SyncToSceneNode();
    AddShape(bomb, "bomb");
    Player& player = PlayerManager::Instance().GetCurrentPlayer();
    if (player.GetBombHints() == 0) {
        tutorial_ = services_.load_tutorial ? services_.load_tutorial(*this, "bomb", root_) : nullptr;
        player.SetBombHints(player.GetBombHints() + 1);
    }
    hud_->ShowBonusText(bomb->GetPixelPosition(), norv::strings::get("bonus_lightning"));
}

bool Level::IsLightningRunning() const
{
    return AnimationPlayer::Exists() &&
           AnimationPlayer::Instance().Find(this, norv::Atom(LightningChain::PlayerName)) != nullptr;
}

bool Level::IsStarGoalReached() const
{
    return parameters_.star_goal != 0 && hud_ != nullptr && hud_->GetCollectedMonsters() >= parameters_.star_goal;
}
