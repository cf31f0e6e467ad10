/*
 * Shows popups side by side along y, each fading in, staying and fading out as one animation.
 * count_ is the number of popups still running: Push raises it and derives the popup's offset from
 * it, and the finish callback lowers it again.
 */
#include "quobble/achievements/achievement_stack_view.h"

#include <memory>

#include "quobble/kit/animation_player.h"
#include "quobble/kit/delay_animation.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/sizes.h"

namespace {

constexpr float step = 100.0f;
constexpr float fade_in = 0.1f;
constexpr float shown = 3.0f;
constexpr float fade_out = 0.5f;

} // namespace

void AchievementStackView::Push(norv::lib3d::node::Node* popup)
{
    if (popup == nullptr)
        return;
    ++count_;
    if (count_ > 1) {
        auto position = popup->get_position();
        // The first popup keeps the position its scene gives it; at scale 1 a third one is moved
        // by 2 * 100 = 200.
        position.y -= static_cast<float>(count_ - 1) * step * Sizes::Instance().GetScale();
        popup->set_position(position);
    }
    auto animation = std::make_unique<SequenceAnimation>(
        std::make_unique<FadeAnimation>(popup, fade_in, FadeAnimation::FadeIn),
        std::make_unique<DelayAnimation>(shown),
        std::make_unique<FadeAnimation>(popup, fade_out, FadeAnimation::FadeOut));
    animation->SetFinishCallback([this](BaseAnimation* finished) { OnPopupFinished(finished); });
    static const norv::Atom name("Achievement Animation");
    AnimationPlayer::Instance().Add(popup, std::move(animation), name);
}

void AchievementStackView::OnPopupFinished(BaseAnimation*)
{
    if (count_ > 0)
        --count_;
}
