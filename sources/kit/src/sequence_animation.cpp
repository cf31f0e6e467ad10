/*
 * Runs its steps one after another from the front of a queue, dropping each as it finishes. An
 * update touches one step, so the next begins with the following update.
 */
#include "quobble/kit/sequence_animation.h"

void SequenceAnimation::Append(std::unique_ptr<BaseAnimation> step)
{
    steps_.push_back(std::move(step));
}

const void* SequenceAnimation::GetTarget() const
{
    return steps_.empty() ? nullptr : steps_.front()->GetTarget();
}

void SequenceAnimation::Apply(float) {}

void SequenceAnimation::Update(float dt)
{
    if (steps_.empty())
        return;
    BaseAnimation& front = *steps_.front();
    if (start_pending_)
        front.Start();
    front.Update(dt);
    // A finished front means the step behind it still needs its Start.
    start_pending_ = front.IsFinished();
    if (start_pending_) {
        front.OnFinished();
        // The finish may have appended steps, never taken the front away.
        steps_.pop_front();
    }
}

bool SequenceAnimation::IsFinished() const
{
    return steps_.empty();
}
