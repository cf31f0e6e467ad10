/*
 * Finds room for labels that rise over the game field, and animates them. Place picks a spot that
 * tries to avoid the labels still alive and remembers the new one; Climb builds the animation that
 * lifts the label and fades it out. The rise given to Place is room kept free above the label, so
 * it should match the height given to Climb.
 */
#include "quobble/play/rising_labels.h"

#include <algorithm>
#include <cmath>

#include "quobble/kit/delay_animation.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/parallel_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/sine_in_easing.h"
#include "quobble/kit/sizes.h"

namespace {

using norv::lib3d::node::Text;
using Vector2 = norv::math::Vector2<float>;

constexpr float ClimbDelay = 0.5f;
constexpr float FadeTime = 0.4f;
// A step of the animation player can run a frame past a step's end.
constexpr float Slack = 0.1f;

struct Box {
    Vector2 centre;
    Vector2 half;

    bool Overlaps(const Box& other) const
    {
        // Strict comparisons: boxes that only touch do not overlap. Two boxes of half width 5 with
        // centres 10 apart are clear of each other.
        return std::abs(centre.x - other.centre.x) < half.x + other.half.x &&
               std::abs(centre.y - other.centre.y) < half.y + other.half.y;
    }
};

Vector2 HalfSize(const Text& label)
{
    // The text is measured unscaled, so the scale is applied here, and a mirrored label still gets
    // a positive size.
    const auto& scale = label.get_scale();
    return {label.get_text_width(label.get_text()) * std::abs(scale.x) / 2,
            label.get_text_height() * std::abs(scale.y) / 2};
}

// Moves the interval [at - half, at + half + extra] inside [0, size]; one
// too big for it keeps its low end at 0.
float Inside(float at, float half, float extra, float size)
{
    // With size 100, half 10 and extra 30, a centre at 80 moves to 60, where 60 + 10 + 30 just
    // fits; one at 5 moves to 10.
    return std::max(std::min(at, size - half - extra), half);
}

} // namespace

Vector2 RisingLabels::Place(Text& label, Vector2 at, float rise)
{
    // Labels that have gone are removed first, because the overlap test uses the pointers without
    // a null check.
    std::erase_if(labels_, [](const auto& pointer) { return pointer->get() == nullptr; });
    Box box{at, HalfSize(label)};
    const auto lands_on_one = [this, &box] {
        return std::any_of(labels_.begin(), labels_.end(), [&box](const auto& pointer) {
            auto& other = *static_cast<Text*>(pointer->get());
            const auto position = other.get_world_position();
            // A hidden label takes up no room.
            return other.is_visible() && box.Overlaps(Box{{position.x, position.y}, HalfSize(other)});
        });
    };
    const Sizes& sizes = Sizes::Instance();
    box.centre.x = Inside(box.centre.x, box.half.x, 0, sizes.GetGameFieldWidth());
    box.centre.y = Inside(box.centre.y, box.half.y, rise, sizes.GetGameFieldHeight());
    // Up by its height while it lands on one, at most once a rising label;
    // the field's top still bounds it.
    for (std::size_t moves = 0; moves < labels_.size() && lands_on_one(); ++moves)
        box.centre.y += 2 * box.half.y;
    // The moves up may have passed the top, so the box is clamped again, even if it then lands on
    // another label.
    box.centre.y = Inside(box.centre.y, box.half.y, rise, sizes.GetGameFieldHeight());
    // Added only now, so the label is never tested against itself.
    labels_.push_back(std::make_unique<norv::TrackingPointer>(&label));
    // The label itself is not moved; the caller has to put it at this centre.
    return box.centre;
}

std::unique_ptr<BaseAnimation> RisingLabels::Climb(norv::lib3d::node::Node& label, float height)
{
    // Climb and fade both end Slack before Lifetime. If Lifetime were 2, the climb would run from
    // 0.5 to 1.9 and the fade from 1.5 to 1.9. Lifetime has to exceed ClimbDelay plus Slack, or
    // the climb has no time left.
    auto climb = MoveAnimation::MoveBy(&label, {0, height, 0}, Lifetime - ClimbDelay - Slack);
    climb->SetEasing(std::make_unique<SineInEasing>());
    auto show = std::make_unique<ParallelAnimation>(&label, true);
    show->Add(std::make_unique<SequenceAnimation>(std::make_unique<DelayAnimation>(ClimbDelay), std::move(climb)));
    show->Add(std::make_unique<KeyframeAnimation>(norv::String("game/level_end.anim")));
    auto fade = std::make_unique<FadeAnimation>(&label, FadeTime, FadeAnimation::FadeOut);
    show->Add(std::make_unique<SequenceAnimation>(std::make_unique<DelayAnimation>(Lifetime - FadeTime - Slack),
                                                  std::move(fade)));
    return show;
}
