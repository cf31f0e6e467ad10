// The game's animation player over 2,000 running animations on 1,000
// sprites, two a sprite: fades, moves, shakes, blinks, keyframe plays and
// sequences, one frame of 1/64 s per iteration. Against it, in the same run,
// a bare loop computes the same eased values and makes the same property
// writes through the same node calls (the same keyframe animations advanced
// the same way), without the player's entries, names, virtual steps or
// finish checks. Target: the player at most 1.3 times the bare loop.

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "norv/animate/animation.h"
#include "norv/animate/soul.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/math/random.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/blink_animation.h"
#include "quobble/kit/delay_animation.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/node_property.h"
#include "quobble/kit/quartic_in_out_easing.h"
#include "quobble/kit/scale_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/shake_animation.h"
#include "quobble/kit/shared_animations.h"
#include "quobble/kit/sine_in_out_easing.h"

namespace {

namespace node = norv::lib3d::node;
using norv::math::Vector2;
using norv::math::Vector3;

// Both benchmarks build 2 * 1000 animations from this count.
constexpr int sprite_count = 1000;
// A power of two, so adding it to a float time is exact: 64 steps make 1.0 with no rounding.
constexpr float frame = 1.0f / 64.0f;

// Swings the node it is bound to along x and back in two seconds.
const char* const swing = R"(<Animation>
  <MathVector3f>
    <PrimitiveAnimation Target="#AnyNode#" Param="Position">
      <EnvelopeTCB PreBehave="CONSTANT" PostBehave="CONSTANT">
        <Keys>
          <Key Time="0" Value="0 0 0"/>
          <Key Time="1" Value="40 0 0"/>
          <Key Time="2" Value="0 0 0"/>
        </Keys>
      </EnvelopeTCB>
    </PrimitiveAnimation>
  </MathVector3f>
</Animation>)";

// The enumerators must run from 0 without gaps, because kind_of casts a remainder to this type. A
// new kind also needs kind_count raised and a case in each of the three switches below.
enum class Kind { fade, move, shake, blink, keyframes, sequence };
constexpr int kind_count = 6;

// Each sprite runs two kinds, three apart, so every kind meets every other.
Kind kind_of(int sprite, int which)
{
    // Sprite 4 gets keyframes first (4 % 6 = 4) and move second ((4 + 3) % 6 = 1). Both benchmarks
    // ask here, so they run the same mix in the same order.
    return static_cast<Kind>((sprite + 3 * which) % kind_count);
}

// The shared parameters of each kind.
constexpr float fade_duration = 1.5f;
constexpr float move_duration = 2.0f;
constexpr float shake_duration = 1.0f;
constexpr float shake_amplitude = 3.0f;
constexpr float blink_duration = 1.0f;
constexpr float blink_period = 0.1f;
// A first step long enough never to end while measured.
constexpr float scale_duration = 1e6f;
const Vector3<float> move_offset{30, 20, 0};
const Vector3<float> scale_end{2, 2, 1};

// A thousand sprites below a root, with the swing served as "data/swing.anim".
class Stage {
public:
    // Both vectors get their full size here and are never resized, since animations hold pointers
    // to their elements.
    Stage() : centres_(sprite_count), outputs_(2 * sprite_count)
    {
        for (int i = 0; i < sprite_count; ++i) {
            auto* sprite = new node::Sprite(norv::Atom("sprite"), &root_);
            // Lays the sprites out in rows of 40, 20 units apart: sprite 45 is in column 5 of row
            // 1, at (100, 20, 0).
            sprite->set_position({static_cast<float>(i % 40) * 20, static_cast<float>(i / 40) * 20, 0});
            // Kept apart from the sprite's position, so a shake stays around the starting point
            // however the sprite is moved later.
            centres_[i] = {sprite->get_position().x, sprite->get_position().y};
            sprites_.push_back(sprite);
        }
    }
    // The body runs before any member is destroyed, so both singletons are reset while the
    // sprites, centres and outputs the animations point to still exist.
    ~Stage()
    {
        AnimationPlayer::Reset();
        SharedAnimations::Reset();
    }

    node::Sprite& sprite(int i) const { return *sprites_[i]; }
    const Vector2<float>& centre(int i) const { return centres_[i]; }
    // Two slots a sprite, one for each animation: sprite 7's second is slot 15.
    Vector2<float>& output(int i, int which) { return outputs_[2 * i + which]; }

private:
    norv::animate::Soul::Creator souls_;
    // Declared before resources_, whose lambda reaches it through this. Members are destroyed in
    // reverse, so root_ goes before resources_ and souls_.
    norv::testing_support::RecordingSource source_{{{"data/swing.anim", swing}}};
    norv::resource::Creator resources_{[this] { return std::make_unique<norv::testing_support::Forwarding>(source_); }};
    node::Node root_{norv::Atom("root"), nullptr};
    std::vector<node::Sprite*> sprites_;
    std::vector<Vector2<float>> centres_;
    std::vector<Vector2<float>> outputs_;
};

// Builds one animation for the player with the parameters BM_BareLoop uses for the same kind. A
// change to a case here needs the same change there and in step, or the two stop doing equal work.
std::unique_ptr<BaseAnimation> make_animation(Stage& stage, int i, int which)
{
    node::Sprite* sprite = &stage.sprite(i);
    std::unique_ptr<BaseAnimation> animation;
    switch (kind_of(i, which)) {
    case Kind::fade:
        animation = std::make_unique<FadeAnimation>(sprite, fade_duration, FadeAnimation::FadeIn);
        animation->SetEasing(std::make_unique<SineInOutEasing>());
        break;
    case Kind::move:
        animation = MoveAnimation::MoveBy(sprite, move_offset, move_duration);
        animation->SetEasing(std::make_unique<QuarticInOutEasing>());
        break;
    case Kind::shake:
        animation = std::make_unique<ShakeAnimation>(sprite, shake_duration, shake_amplitude, &stage.centre(i),
                                                     &stage.output(i, which), false);
        break;
    case Kind::blink:
        animation = std::make_unique<BlinkAnimation>(sprite, blink_duration, blink_period);
        break;
    case Kind::keyframes:
        animation = std::make_unique<KeyframeAnimation>(sprite, "swing.anim");
        break;
    case Kind::sequence:
        // Returns early, past SetLoop, so the sequence runs once; step matches this by calling
        // advance with loop false. The scale would need 64,000,000 frames to end, so the delay
        // behind it is not reached.
        return std::make_unique<SequenceAnimation>(
            std::make_unique<ScaleAnimation>(sprite, scale_duration, sprite->get_scale(), scale_end),
            std::make_unique<DelayAnimation>(1.0f));
    }
    animation->SetLoop(true);
    return animation;
}

void BM_AnimationPlayerUpdate(benchmark::State& state)
{
    Stage stage;
    const norv::Atom names[2] = {norv::Atom("first"), norv::Atom("second")};
    for (int i = 0; i < sprite_count; ++i) {
        for (int which = 0; which < 2; ++which)
            AnimationPlayer::Instance().Add(&stage.sprite(i), make_animation(stage, i, which), names[which]);
    }
    // Fetched once, so the timed loop holds nothing but the update.
    AnimationPlayer& player = AnimationPlayer::Instance();
    for (auto _ : state)
        player.Update(frame);
    // Counts each animation's step as an item, 2,000 an iteration, as BM_BareLoop does, so the two
    // item rates compare directly.
    state.SetItemsProcessed(state.iterations() * 2 * sprite_count);
}
BENCHMARK(BM_AnimationPlayerUpdate)->Unit(benchmark::kMicrosecond);

// One animation of the bare loop: its time and what it writes to.
struct Bare {
    Kind kind;
    node::Sprite* sprite;
    float time;
    float duration;
    // Set for move and sequence only; the other kinds leave both ends at their initial values.
    Vector3<float> start;
    Vector3<float> end;
    // Read by shake alone, and points into the Stage, which must outlive this, as must output's
    // target.
    const Vector2<float>* centre;
    Vector2<float>* output;
    // Null except for keyframes, which keep their own time and leave time and duration at 0.
    std::unique_ptr<norv::animate::Animation> keyframes;
};

// Time as the animations keep it: looping ones wrap by a duration, the
// sequence's first step stops at its end.
float advance(Bare& bare, bool loop)
{
    bare.time += frame;
    // Strictly greater, so a time equal to the duration gives 1.0 before the wrap. A fade reaches
    // 1.5 at frame 96, and frame 97 wraps 1.515625 to 0.015625. One subtraction is enough while a
    // frame is shorter than the duration.
    if (bare.time > bare.duration)
        bare.time = loop ? bare.time - bare.duration : bare.duration;
    // A zero duration counts as finished instead of dividing by zero.
    return bare.duration > 0.0f ? bare.time / bare.duration : 1.0f;
}

// Writes when the attribute can't be read or differs at all. A blink keeps its value for about six
// frames (0.1 s * 64), so most of its frames end at the read.
void write_if_different(node::Sprite& sprite, const norv::Atom& name, double value)
{
    double current = 0.0;
    if (sprite.get_attribute(name, current) && current == value)
        return;
    sprite.change_attribute(name, value);
}

void step(Bare& bare, const SineInOutEasing& sine, const QuarticInOutEasing& quartic)
{
    node::Sprite& sprite = *bare.sprite;
    switch (bare.kind) {
    case Kind::fade:
        // Transparency is the reverse of the eased value: it falls from 1 to 0 as the easing
        // rises.
        write_if_different(sprite, TransparencyName(), 1.0 - sine.Evaluate(advance(bare, true)));
        break;
    case Kind::move:
        // Computed from the fixed start, not the current position, so no error builds up and each
        // loop begins at the same place.
        sprite.set_position(bare.start + (bare.end - bare.start) * quartic.Evaluate(advance(bare, true)));
        break;
    case Kind::shake: {
        // The fraction is not needed; the call keeps the time running, which is part of the work
        // compared.
        advance(bare, true);
        const Vector2<float> c = *bare.centre;
        const Vector2<float> point =
            norv::math::random({c.x - shake_amplitude, c.y - shake_amplitude}, {c.x + shake_amplitude, c.y + shake_amplitude});
        // Only x and y shake; z stays as it is.
        sprite.set_position({point.x, point.y, sprite.get_position().z});
        *bare.output = point;
        break;
    }
    case Kind::blink: {
        // Fraction times duration is the elapsed time, and the floor counts whole periods. Ten
        // frames in, 0.15625 / 0.1 gives 1, which is odd, so 1.0 is written; at 0.25 s it gives 2,
        // so 0.0.
        const double periods = std::floor(static_cast<double>(bare.duration) * advance(bare, true) / blink_period);
        write_if_different(sprite, SpecularLevelName(), std::fmod(periods, 2.0) == 1.0 ? 1.0 : 0.0);
        break;
    }
    case Kind::keyframes:
        bare.keyframes->advance_looped(frame);
        break;
    case Kind::sequence:
        sprite.set_scale(bare.start + (bare.end - bare.start) * advance(bare, false));
        break;
    }
}

void BM_BareLoop(benchmark::State& state)
{
    Stage stage;
    // Declared after stage, so these animations are destroyed before the sprites they are bound
    // to.
    std::vector<Bare> bares;
    for (int i = 0; i < sprite_count; ++i) {
        for (int which = 0; which < 2; ++which) {
            node::Sprite* sprite = &stage.sprite(i);
            Bare bare{kind_of(i, which), sprite, 0.0f, 0.0f, {}, {}, &stage.centre(i), &stage.output(i, which), nullptr};
            switch (bare.kind) {
            case Kind::fade:
                bare.duration = fade_duration;
                break;
            case Kind::move:
                bare.duration = move_duration;
                bare.start = sprite->get_position();
                bare.end = bare.start + move_offset;
                break;
            case Kind::shake:
                bare.duration = shake_duration;
                break;
            case Kind::blink:
                bare.duration = blink_duration;
                break;
            case Kind::keyframes:
                // Needs the Stage's resource creator alive, as the swing is served from its
                // source. Each entry owns the animation it gets and binds it to its own sprite
                // before the first advance.
                bare.keyframes = SharedAnimations::Instance().Load("swing.anim");
                bare.keyframes->bind(*sprite, false);
                break;
            case Kind::sequence:
                bare.duration = scale_duration;
                bare.start = sprite->get_scale();
                bare.end = scale_end;
                break;
            }
            // The unique_ptr member makes Bare movable but not copyable.
            bares.push_back(std::move(bare));
        }
    }
    const SineInOutEasing sine;
    const QuarticInOutEasing quartic;
    for (auto _ : state) {
        for (Bare& bare : bares)
            step(bare, sine, quartic);
    }
    state.SetItemsProcessed(state.iterations() * 2 * sprite_count);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

} // namespace
