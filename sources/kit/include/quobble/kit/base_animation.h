#pragma once
// The game's code-built animations: a time that runs over a duration, eased
// and applied to whatever the animation drives. The animation player starts,
// advances and finishes them.

#include <functional>
#include <memory>

#include "quobble/kit/easing.h"

class BaseAnimation {
public:
    using FinishCallback = std::function<void(BaseAnimation*)>;

    // Linear easing, not looping.
    explicit BaseAnimation(float duration);
    virtual ~BaseAnimation();
    BaseAnimation(const BaseAnimation&) = delete;
    BaseAnimation& operator=(const BaseAnimation&) = delete;

    // The object driven: the key under which the player keeps it.
    virtual const void* GetTarget() const = 0;
    // Jumps to time and applies the eased progress there.
    virtual void SetTime(float time);
    virtual float GetTime() const;
    // Writes the animated value for an eased progress.
    virtual void Apply(float progress) = 0;
    // Calls the finish callback, when there is one, with this animation.
    virtual void OnFinished();
    virtual void Start();
    // Moves the time on by dt: past the end it wraps by one duration when
    // looping and stops at the end otherwise; then applies.
    virtual void Update(float dt);
    virtual bool IsFinished() const;
    virtual bool IsNodeBound() const;

    void SetFinishCallback(FinishCallback callback);
    // Null goes back to linear.
    void SetEasing(std::unique_ptr<Easing> easing);
    void SetLoop(bool loop) { loop_ = loop; }
    bool IsLooping() const { return loop_; }
    float GetDuration() const { return duration_; }
    // Set by the player just before the first update.
    bool IsStarted() const { return started_; }
    void MarkStarted() { started_ = true; }

protected:
    // The eased progress at the current time. A duration of 0 or less is
    // over at once, so its progress is 1 rather than a division by it.
    float EasedProgress() const;

private:
    bool loop_ = false;
    float time_ = 0.0f;
    float duration_;
    bool started_ = false;
    FinishCallback on_finish_;
    // Null: linear, which most animations are, at no cost.
    std::unique_ptr<Easing> easing_;
};
