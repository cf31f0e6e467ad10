/*
 * Sends a fish across the field to eat the shapes its mouth reaches. The constructor draws speed,
 * heading and path at random and puts the fish at the side it comes from; Update then animates,
 * moves and eats, and IsGone tells when it has crossed. The sign of speed_ is the heading. Move
 * must run before Eat, since it works out mouth_, the offset from the sprite's position that Eat
 * measures from.
 */
#include "quobble/play/fish.h"

#include <cmath>

#include "norv/core/filesystem_string.h"
#include "platform/random.h"
#include "quobble/kit/shared_animations.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/character.h"
#include "quobble/play/level.h"
#include "quobble/play/shape.h"

namespace {

// A fresh draw in [0, 1].
float fraction()
{
    return static_cast<float>(norv::platform::rand15()) / norv::platform::rand15_max;
}

// A fresh draw: odd goes left.
float direction()
{
    return norv::platform::rand15() % 2 != 0 ? -1.0f : 1.0f;
}

float between(float low, float high)
{
    return low + (high - low) * fraction();
}

// Reference pixels: the mouth sits ahead of the centre and below it.
constexpr float MouthAhead = 33;
constexpr float MouthBelow = 27;

} // namespace

Fish::Fish(std::list<Shape*>& shapes, Level& level, norv::lib3d::node::Node* root, int mode)
    : level_(level),
      sprite_(new norv::lib3d::node::Sprite(norv::Atom("Fish"), root)),
      shapes_(shapes),
      mode_(mode)
{
    const Sizes& sizes = Sizes::Instance();
    const float scale = sizes.GetScale();
    const float offset = sizes.GetFieldOffsetXSetting();
    sprite_->set_atlas_frame(norv::FilesystemString("data/shapes/fish.atlas", true), 0);
    sprite_->set_filter_texture(true);
    animation_ = SharedAnimations::Instance().Load("shapes/fish.anim");
    animation_->bind(*sprite_, false);

    const float y = scale * (150 + 300 * fraction());
    float x = 0;
    if (mode_ == Swimming) {
        speed_ = scale * (80 + 20 * fraction());
        speed_ *= direction();
        x = MovesRight() ? scale * (-100 - offset)
                         : scale * (sizes.GetGameScreenWidth() - sizes.GetGameFieldWidth() - offset + 1060);
    } else {
        speed_ = scale * (150 + 50 * fraction());
        speed_ *= direction();
        // These two shift the arc: phase_ moves it sideways and lift_ up or down.
        phase_ = between(-100 * scale, 100 * scale);
        lift_ = between(-200 * scale, 20 * scale);
        x = scale * (MovesRight() ? -200.0f : 1160.0f);
    }
    sprite_->set_position({x, y, Depth});
    // The picture faces left.
    if (MovesRight())
        sprite_->set_scale({-1, 1, 1});
}

Fish::~Fish()
{
    delete sprite_;
}

norv::math::Vector2<float> Fish::GetPosition() const
{
    const norv::math::Vector3<float>& at = sprite_->get_position();
    return {at.x, at.y};
}

void Fish::Update(float dt)
{
    animation_->advance_looped(dt);
    Move(dt);
    // Once the level is finished the fish swims on but eats no more.
    if (!level_.IsFinished())
        Eat();
}

void Fish::Move(float dt)
{
    const float scale = Sizes::Instance().GetScale();
    // Worked out afresh from the unturned pose each time, so the turn below does not add up from
    // step to step.
    mouth_ = {(MovesRight() ? MouthAhead : -MouthAhead) * scale, -MouthBelow * scale};
    norv::math::Vector3<float> at = sprite_->get_position();
    if (mode_ == Swimming) {
        at.x += dt * speed_;
    } else {
        // The arc's lengths mix reference and field pixels as the game always
        // had them; at scale 1 they agree.
        const float u = at.x / scale + dt * speed_;
        const float h = u + phase_;
        at.x = scale * u;
        // The arc has its top at h = 500. At scale 1 and lift_ 0, h = 250 gives a height of 375.
        at.y = scale * (2 * h - 0.002f * h * h + lift_);
        // The angle follows the slope of the arc, 2 - 0.004h: at h = 250 the slope is 1, so 45
        // degrees, and at 500 the fish is level.
        const float angle = std::atan(2 - 0.004f * h);
        sprite_->set_rotation({0, 0, angle});
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // Turns the mouth with the picture: at scale 1 and 45 degrees, a fish heading right has
        // its mouth go from (33, -27) to about (42.4, 4.2). Both parts read the old mouth_,
        // because the new vector is built whole before it is assigned.
        mouth_ = {mouth_.x * c - mouth_.y * s, mouth_.x * s + mouth_.y * c};
    }
    sprite_->set_position(at);
}

void Fish::Eat()
{
    const float reach = EatingReach * Sizes::Instance().GetScale();
    const norv::math::Vector2<float> mouth = GetPosition() + mouth_;
    LevelAchievements& achievements = level_.GetAchievements();
    // Eat must not take the shape out of this list, since the loop still stands on it.
    for (Shape* shape : shapes_) {
        // Ice keeps its monster from the fish.
        if (const auto* monster = dynamic_cast<const Character*>(shape); monster != nullptr && monster->IsFrozen())
            continue;
        const norv::math::Vector2<float>& at = shape->GetPixelPosition();
        const float distance = std::hypot(at.x - mouth.x, at.y - mouth.y);
        const bool starred = shape->GetKind() == Shape::BornKind;
        if (distance < reach) {
            if (starred)
                achievements.OnFishFeeding(*shape);
            shape->Eat(sprite_, {mouth_.x, mouth_.y, -1});
        } else if (distance < HungryReach && starred) {
            achievements.OnFishNear(*shape);
        }
    }
}

bool Fish::IsGone() const
{
    const Sizes& sizes = Sizes::Instance();
    const float scale = sizes.GetScale();
    const float offset = sizes.GetFieldOffsetXSetting();
    const float x = sprite_->get_position().x;
    // Only the edge ahead is tested, so a fish still outside the edge it came from does not count
    // as gone.
    if (MovesRight())
        return x > sizes.GetGameScreenWidth() - sizes.GetGameFieldWidth() - offset + 1060 * scale;
    return x < -100 * scale - offset;
}
