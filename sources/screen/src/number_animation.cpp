/*
 * Moves a number from one value to another, handing each step to on_value_ and the last one to
 * on_finished_. Start takes the current value as the new beginning, so a restarted animation goes
 * on from where the number stands.
 */
#include "quobble/screen/number_animation.h"

#include <type_traits>
#include <utility>

template <class T>
NumberAnimation<T>::NumberAnimation(const T& from, const T& to, float duration, Callback on_value,
                                    Callback on_finished)
    : BaseAnimation(duration), value_(std::make_unique<T>(from)), from_(from), to_(to),
      on_value_(std::move(on_value)), on_finished_(std::move(on_finished))
{
}

template <class T>
void NumberAnimation<T>::Apply(float progress)
{
    // Integers are computed in double, which holds large int values that float would round. The
    // cast drops the fraction: from 0 to 10 at progress 0.55 gives 5.
    if constexpr (std::is_integral_v<T>) {
        const double from = from_;
        *value_ = static_cast<T>(from + (static_cast<double>(to_) - from) * progress);
    } else {
        *value_ = from_ + (to_ - from_) * progress;
    }
    on_value_(*value_);
}

template <class T>
void NumberAnimation<T>::OnFinished()
{
    if (on_finished_)
        on_finished_(*value_);
    BaseAnimation::OnFinished();
}

template <class T>
void NumberAnimation<T>::Start()
{
    from_ = *value_;
}

// The template bodies are visible only here, so another number type needs its own line.
template class NumberAnimation<int>;
template class NumberAnimation<float>;
