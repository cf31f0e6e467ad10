/*
 * Rolls the credits without the user: a pause, a soft start, a steady run and a soft stop take the
 * scroll's offset from its far end to 0. The constructor hands the sequence to the shared
 * animation player under this object and one name. The steps write through this object, so the
 * destructor removes the sequence; a left mouse event can end it sooner.
 */
#include "quobble/menus/credits_scroll.h"

#include <memory>
#include <utility>

#include "norv/input/event.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/delay_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/sine_in_easing.h"
#include "quobble/kit/sine_out_easing.h"
#include "quobble/screen/number_animation.h"

namespace {

const norv::Atom& AnimationName()
{
    static const norv::Atom name("Credits Animation");
    return name;
}

// Past any content: the scroll keeps the offset within it.
constexpr float to_the_end = 100000.0f;
constexpr float pause_seconds = 1.0f;

} // namespace

CreditsScroll::CreditsScroll(game::controls::ScrollImpl& scroll, norv::lib3d::node::Node& credits, float scale)
    : scroll_(scroll)
{
    scroll_.SetOffset(0, to_the_end);
    scroll_.AddNode(&credits, {0, 0, 0, 0});
    // Reads back what the scroll made of the oversized value, which is the real end of the
    // content.
    start_ = scroll_.GetOffset().y;
    position_ = start_;
    const float speed = 200.0f * scale;
    const float distance = 500.0f * scale;
    // With scale 1 and start_ 2000, steady is 10 seconds: after the pause the offset goes from
    // 2000 to 1500 in 2 seconds, to 500 in 10 and to 0 in 2.
    const float steady = start_ / speed;

    const auto step = [this](float from, float to, float seconds, std::unique_ptr<Easing> easing) {
        // A step of no length applies its end at once.
        auto animation = std::make_unique<NumberAnimation<float>>(from, to, seconds, [this](float& value) {
            position_ = value;
            scroll_.SetOffset(0, value);
        });
        animation->SetEasing(std::move(easing));
        return animation;
    };
    auto sequence = std::make_unique<SequenceAnimation>();
    sequence->Append(std::make_unique<DelayAnimation>(pause_seconds));
    sequence->Append(step(start_, start_ - distance, steady / 5, std::make_unique<SineInEasing>()));
    sequence->Append(step(start_ - distance, distance, steady, nullptr));
    sequence->Append(step(distance, 0, steady / 5, std::make_unique<SineOutEasing>()));
    AnimationPlayer::Instance().Add(this, std::move(sequence), AnimationName());
}

CreditsScroll::~CreditsScroll()
{
    // The player may be gone before this object, so it is asked for only if it still exists.
    if (AnimationPlayer::Exists())
        AnimationPlayer::Instance().Remove(AnimationName(), this);
}

void CreditsScroll::on_event(norv::input::Event& event)
{
    if (event.device == "Mouse" && event.control == "Left Button" && event.kind == 1)
        AnimationPlayer::Instance().RemoveAll(AnimationName());
}
