// The level's fish: made at turn ends, moved every frame, tapped away.

#include <memory>

#include "norv/math/rect.h"
#include "platform/random.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/blink_animation.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/play/fish.h"
#include "quobble/play/level.h"
#include "quobble/profiles/balance.h"

namespace {

// A tapped fish blinks, then fades away.
constexpr float BlinkTime = 0.5f;
// Ten periods fit into the blink time: 0.5 / 0.05.
constexpr float BlinkPeriod = 0.05f;
constexpr float FadeTime = 0.1f;

bool contains(const norv::math::Rect<float>& rect, float x, float y)
{
    // All four edges belong to the rectangle, so a tap exactly on the border counts.
    return x >= rect.x && x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height;
}

} // namespace

void Level::MakeFish(int finished_turns)
{
    // A negative next turn switches fish off for the level.
    if (next_fish_turn_ < 0 || finished_turns < next_fish_turn_)
        return;
    // The level list's type, not the background, makes fish swim.
    const bool water = profile_ != nullptr && profile_->type == "water";
    // Each fish has its own allocation, so its address holds for the event listeners when the
    // vector grows.
    fishes_.push_back(std::make_unique<Fish>(shapes_, *this, root_, water ? Fish::Swimming : Fish::Jumping));
    events_->OnFishAdded(*fishes_.back());
    // The remainder is 0 to 2, so r is -1, 0 or 1: a fish made at turn 10 with an interval of 5
    // puts the next at turn 14, 15 or 16.
    const int r = norv::platform::rand15() % 3 - 1;
    next_fish_turn_ = static_cast<int>(static_cast<float>(finished_turns) + parameters_.fish_interval +
                                       static_cast<float>(r));
}

void Level::UpdateFishes(float dt)
{
    for (auto fish = fishes_.begin(); fish != fishes_.end();) {
        // A fish that goes during its Update is removed on the following call; erase already
        // yields the next fish, so only the other branch advances.
        if ((*fish)->IsGone()) {
            events_->OnFishGone(**fish);
            fish = fishes_.erase(fish);
        } else {
            (*fish)->Update(dt);
            ++fish;
        }
    }
}

void Level::TapFish(float x, float y)
{
    for (auto fish = fishes_.begin(); fish != fishes_.end(); ++fish) {
        norv::lib3d::node::Sprite* sprite = (*fish)->GetSprite();
        if (!contains(sprite->get_world_rect(), x, y))
            continue;
        events_->OnFishTapped(x, y, **fish);
        // The farewell plays on a copy, so it does not depend on the fish erased below.
        norv::lib3d::node::Node* copy = sprite->duplicate();
        AnimationPlayer::Instance().Add(
            copy,
            std::make_unique<SequenceAnimation>(
                std::make_unique<BlinkAnimation>(copy, BlinkTime, BlinkPeriod),
                std::make_unique<FadeAnimation>(copy, FadeTime, FadeAnimation::FadeOut, false, true)),
            norv::Atom("dyingFish"));
        AddMana(-static_cast<float>(Balance::Instance().GetManaPerFishTap()));
        // Told before the erase, while the reference is still valid; the return then ends the
        // loop, whose iterator the erase has invalidated. One tap takes one fish at most.
        events_->OnFishGone(**fish);
        fishes_.erase(fish);
        PlayEffect(GameSound::LightningStrike);
        return;
    }
    events_->OnTap(x, y, LevelEvents::TapResult::None, nullptr);
}
