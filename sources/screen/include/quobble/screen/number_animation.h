#pragma once
// Counts a shown number from one value to another: each step writes the
// eased value and hands it to a callback. The animation owns the value and
// is its own player entry (the value is its target), so several counts of
// one display run side by side instead of replacing each other.

#include <functional>
#include <memory>

#include "quobble/kit/base_animation.h"

template <class T>
class NumberAnimation : public BaseAnimation {
public:
    using Callback = std::function<void(T&)>;

    // The value starts as a copy of from; on_value is required, on_finished
    // runs once at the end when given.
    NumberAnimation(const T& from, const T& to, float duration, Callback on_value, Callback on_finished = {});

    // The value itself.
    const void* GetTarget() const override { return value_.get(); }
    // from + (to - from) x progress: for int in double, truncated toward
    // zero; for float in float.
    void Apply(float progress) override;
    void OnFinished() override;
    // Counts on from wherever the value stands now.
    void Start() override;

    const T& GetValue() const { return *value_; }

private:
    std::unique_ptr<T> value_;
    T from_;
    T to_;
    Callback on_value_;
    Callback on_finished_;
};

extern template class NumberAnimation<int>;
extern template class NumberAnimation<float>;
