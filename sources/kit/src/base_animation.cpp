/*
 * Keeps an animation's clock and turns it into progress, which passes through an optional easing
 * curve and on to Apply, where derived classes do their work. Update advances the clock and
 * SetTime sets it directly.
 */
#include "quobble/kit/base_animation.h"

#include <utility>


BaseAnimation::BaseAnimation(float duration) : duration_(duration) {}

BaseAnimation::~BaseAnimation() = default;

void BaseAnimation::SetTime(float time)
{
    time_ = time;
    Apply(EasedProgress());
}

float BaseAnimation::GetTime() const
{
    return time_;
}

void BaseAnimation::OnFinished()
{
    if (on_finish_)
        on_finish_(this);
}

void BaseAnimation::Start() {}

void BaseAnimation::Update(float dt)
{
    time_ += dt;
    // With a duration of 2, a clock at 1.5 and a dt of 0.75, a looping animation goes on at 0.25
    // and any other stops at 2.
    if (time_ > duration_)
        time_ = loop_ ? time_ - duration_ : duration_;
    Apply(EasedProgress());
}

bool BaseAnimation::IsFinished() const
{
    return !loop_ && !(duration_ > time_);
}

bool BaseAnimation::IsNodeBound() const
{
    return false;
}

void BaseAnimation::SetFinishCallback(FinishCallback callback)
{
    on_finish_ = std::move(callback);
}

void BaseAnimation::SetEasing(std::unique_ptr<Easing> easing)
{
    easing_ = std::move(easing);
}

float BaseAnimation::EasedProgress() const
{
    // An animation of no duration is at its end, which also avoids dividing by zero.
    const float progress = duration_ > 0.0f ? time_ / duration_ : 1.0f;
    return easing_ != nullptr ? easing_->Evaluate(progress) : progress;
}
