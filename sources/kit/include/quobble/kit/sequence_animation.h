#pragma once
// Plays animations one after another. The front one is started when it comes
// up and moved on by each frame's time; when it finishes, its finish runs and
// it is deleted, and time left over in that frame is dropped. The sequence
// is finished when none is left; its target is the front one's.

#include <list>
#include <memory>
#include <utility>

#include "quobble/kit/base_animation.h"

class SequenceAnimation : public BaseAnimation {
public:
    // The steps in playing order.
    template <class... Steps>
    explicit SequenceAnimation(std::unique_ptr<Steps>... steps) : BaseAnimation(1.0f)
    {
        (Append(std::move(steps)), ...);
    }

    // Adds a step at the end.
    void Append(std::unique_ptr<BaseAnimation> step);

    // The step playing now; null when none is left.
    BaseAnimation* GetFront() const { return steps_.empty() ? nullptr : steps_.front().get(); }
    // Null when no step is left.
    const void* GetTarget() const override;
    // The steps write their own values.
    void Apply(float progress) override;
    void Update(float dt) override;
    bool IsFinished() const override;

private:
    std::list<std::unique_ptr<BaseAnimation>> steps_;
    bool start_pending_ = true;
};
