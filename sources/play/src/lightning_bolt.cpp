/*
 * Draws one lightning bolt between two shapes and strikes the target once on the way. Apply runs
 * on every step: it advances the picture's own animation, lays the sprite between the current
 * ends, and calls Strike when progress first passes StrikeProgress. The ends are tracked shapes
 * with a last known position, so a bolt goes on after either shape has gone. Strike reports back
 * to the LightningChain that made the bolt.
 */
#include "quobble/play/lightning_bolt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quobble/kit/shared_animations.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/level.h"
#include "quobble/play/lightning_chain.h"
#include "quobble/play/shape.h"
#include "shape_pictures.h"

namespace {

// How soon a bolt reaches its full length.
constexpr float GrowthProgress = 0.1f;
constexpr float BoltDepth = 9;
constexpr float BoltThickness = 0.7f;
// The picture points right; a bolt points from its target back to its
// source.
constexpr float HalfTurn = 3.1415f;

norv::lib3d::node::Sprite* MakeBoltSprite(norv::lib3d::node::Node* layer)
{
    norv::lib3d::node::Sprite* sprite = MakeSprite(norv::Atom("Lightning Element"), layer);
    sprite->set_atlas_frame(norv::FilesystemString("data/shapes/lightning.atlas", true), 0);
    return sprite;
}

// A live shape, not one that already dies.
Shape* OnField(const LightningArcs::End& end)
{
    Shape* shape = TrackedShape(end.shape);
    return shape != nullptr && !shape->IsDying() ? shape : nullptr;
}

float Distance(const norv::math::Vector2<float>& a, const norv::math::Vector2<float>& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

LightningBolt::LightningBolt(norv::lib3d::node::Node* layer, const LightningArcs::End& source,
                             const LightningArcs::End& target, LightningChain& chain)
    : LightningBolt(layer, SharedAnimations::Instance().Load("shapes/lightning.anim"), source, target, chain)
{
}

// The base takes the length from the parameter while it still holds the animation; the move into
// animation_ comes later, because bases are initialised before members.
LightningBolt::LightningBolt(norv::lib3d::node::Node* layer, std::unique_ptr<norv::animate::Animation> animation,
                             const LightningArcs::End& source, const LightningArcs::End& target,
                             LightningChain& chain)
    : NodeAnimation(MakeBoltSprite(layer), static_cast<float>(animation->get_length()), true),
      animation_(std::move(animation)),
      source_(source),
      target_(target),
      chain_(chain)
{
    animation_->bind(*GetNode(), false);
    // The stored positions date from when the hop was built, so they are refreshed before the
    // length is measured.
    Follow();
    // A scale factor, not a distance, and fixed from here on: later moves of the ends change the
    // bolt's place and turn but not its length.
    full_length_ = Distance(source_.position, target_.position) / (PictureLength * Sizes::Instance().GetScale());
}

LightningBolt::~LightningBolt() = default;

// An end whose shape has gone keeps its last position.
void LightningBolt::Follow()
{
    if (const Shape* source = TrackedShape(source_.shape))
        source_.position = source->GetPixelPosition();
    if (const Shape* target = TrackedShape(target_.shape))
        target_.position = target->GetPixelPosition();
}

void LightningBolt::Apply(float progress)
{
    // advance takes a step, not a total: with a duration of 2, going from progress 0.25 to 0.5
    // advances by 0.5.
    animation_->advance(GetDuration() * (progress - last_progress_));
    last_progress_ = progress;
    norv::lib3d::node::Sprite* sprite = GetSprite();
    if (sprite != nullptr) {
        Follow();
        // Progress 0.05 gives half the length, and from 0.1 on the bolt is full.
        const float growth = std::min(progress / GrowthProgress, 1.0f);
        // Anchored at the middle of its left edge, so the bolt grows out of the target.
        sprite->set_anchor({0, 0.5f});
        sprite->set_position({target_.position.x, target_.position.y, BoltDepth});
        const float length = Distance(source_.position, target_.position);
        // Ends on one point have no direction: the bolt keeps its turn.
        if (length > 0) {
            const float dx = (target_.position.x - source_.position.x) / length;
            const float dy = (target_.position.y - source_.position.y) / length;
            // Rounding may leave |dx| a hair above 1.
            const float angle = std::acos(std::clamp(dx, -1.0f, 1.0f));
            // acos covers only half a turn, so the sign of dy picks the side. A target straight to
            // the right of the source gives angle 0 plus the half turn, and the picture points
            // left, back to the source.
            sprite->set_rotation({0, 0, angle * (dy > 0 ? 1.0f : -1.0f) + HalfTurn});
        }
        sprite->set_scale({full_length_ * growth, BoltThickness, 1});
    }
    // Outside the sprite check, so the strike happens even when the picture has gone.
    if (progress > StrikeProgress && !struck_)
        Strike();
}

void LightningBolt::Strike()
{
    struck_ = true;
    Level* level = Level::Current();
    Shape* target = OnField(target_);
    // An end that has gone or is dying is passed as null.
    if (level != nullptr)
        level->GetEvents().OnStrike(OnField(source_), target);
    if (target != nullptr) {
        if (target->IsKind(Shape::CharacterKind)) {
            if (level != nullptr)
                level->CollectChain(target->GetChain(), nullptr);
        } else if (target->Kill() && level != nullptr) {
            level->GetEvents().OnDeath(*target, LevelEvents::DeathCause::Struck);
        }
    }
    // Told even when the target has gone, because the chain counted it while building the hop.
    chain_.OnStruck();
}
