#include "quobble/tutorial/tutorial_hint.h"

#include "quobble/kit/animation_player.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/tutorial/tutorial.h"

namespace {

constexpr float hint_fade_seconds = 0.5f;

} // namespace

TutorialHint::TutorialHint(int index, norv::lib3d::node::Node* scene, const norv::String& scene_name)
    : index_(index), scene_(scene), scene_name_(scene_name)
{
}

TutorialHint::~TutorialHint()
{
    delete scene_;
}

void TutorialHint::ShowAndHidePrevious(Tutorial& tutorial, TutorialHint& next)
{
    // A hint that will be skipped must not fade in: it would stay on screen
    // with nothing left to hide it.
    if (Tutorial::IsSkipped(next)) {
        tutorial.HideHint(*this);
        tutorial.ShowHint(next, false);
        return;
    }
    AnimationPlayer& player = AnimationPlayer::Instance();
    const bool visible = scene_->is_visible();
    if (next.fast_appear) {
        if (visible)
            player.Add(scene_, std::make_unique<FadeAnimation>(scene_, hint_fade_seconds, FadeAnimation::FadeOut),
                       norv::Atom("Fast Appear"));
        next.scene_->set_visible(true);
    } else {
        auto fade_in = std::make_unique<FadeAnimation>(next.scene_, hint_fade_seconds, FadeAnimation::FadeIn);
        std::unique_ptr<BaseAnimation> animation;
        if (visible)
            animation = std::make_unique<SequenceAnimation>(
                std::make_unique<FadeAnimation>(scene_, hint_fade_seconds, FadeAnimation::FadeOut), std::move(fade_in));
        else
            animation = std::move(fade_in);
        player.Add(next.scene_, std::move(animation), norv::Atom("ShowHintAndHidePrevious"));
    }
    // This hint's box is gone: its blocker would swallow clicks on nothing.
    tutorial.DisableBlocker();
    tutorial.ReportHidden(*this);
    tutorial.ShowHint(next, false);
}
