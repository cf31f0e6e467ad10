// Advancing 1,000 bound animations of 4 channels each (three 16-key 3-vector
// splines and one number polynomial, on their own node each) by one frame.
// The game binds copies of shared animations, and copies share their keys:
// target under 200 microseconds per frame. Animations loaded one by one keep
// keys of their own and spread over more memory than a core's cache holds;
// that variant shows the cost when memory is contended.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "animate_bench_support.h"
#include "norv/animate/animation.h"
#include "norv/animate/object.h"
#include "norv/core/atom.h"
#include "norv/math/vector3.h"

namespace {

using norv::Atom;
using norv::animate::Animation;
using Vector = norv::math::Vector3<float>;

// The properties a scene node answers, stored as it would store them.
class Sprite : public norv::animate::Node {
public:
    bool change_attribute(const Atom& name, double value) override
    {
        if (name != transparency_name_)
            return false;
        transparency_ = value;
        return true;
    }
    bool change_attribute(const Atom& name, const Vector& value) override
    {
        Vector* field = name == position_name_ ? &position_
                        : name == rotation_name_ ? &rotation_
                        : name == scale_name_    ? &scale_
                                                 : nullptr;
        if (field == nullptr)
            return false;
        *field = value;
        return true;
    }

private:
    const Atom position_name_{"Position"};
    const Atom rotation_name_{"Rotation"};
    const Atom scale_name_{"Scale"};
    const Atom transparency_name_{"Transparency"};
    Vector position_;
    Vector rotation_;
    Vector scale_;
    double transparency_ = 0.0;
};

std::string vector_channel(const char* param)
{
    return std::string("<PrimitiveAnimation Param=\"") + param + "\"><EnvelopeTCB><Keys>" +
           norv::animate::bench_support::tcb_vector_keys() + "</Keys></EnvelopeTCB></PrimitiveAnimation>";
}

const std::string document =
    "<Animation><MathVector3f>" + vector_channel("Position") + vector_channel("Rotation") + vector_channel("Scale") +
    "</MathVector3f><double><PrimitiveAnimation Param=\"Transparency\"><Envelope><Keys>"
    "<Key Time=\"0\" Value=\"1\" Linear=\"-0.1\"/><Key Time=\"10\" Value=\"0\"/>"
    "</Keys></Envelope></PrimitiveAnimation></double></Animation>";

// Binds every animation to a sprite of its own at a time of its own, then
// advances them all by a frame per iteration.
void advance_bound(benchmark::State& state, std::vector<Animation>& animations)
{
    std::deque<Sprite> sprites(animations.size());
    for (std::size_t i = 0; i < animations.size(); ++i) {
        animations[i].bind(sprites[i], false);
        animations[i].set_time(static_cast<double>(i % 150) / 10.0);
    }
    for (auto _ : state) {
        for (Animation& animation : animations)
            animation.advance_looped(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(animations.size()));
}

void BM_Advance1000CopiesOf4Channels(benchmark::State& state)
{
    Animation shared;
    norv::animate::bench_support::load(document, shared, "Animation");
    std::vector<Animation> animations(1000, shared);
    advance_bound(state, animations);
}
BENCHMARK(BM_Advance1000CopiesOf4Channels)->Unit(benchmark::kMicrosecond);

void BM_Advance1000LoadedAnimationsOf4Channels(benchmark::State& state)
{
    std::vector<Animation> animations(1000);
    for (Animation& animation : animations)
        norv::animate::bench_support::load(document, animation, "Animation");
    advance_bound(state, animations);
}
BENCHMARK(BM_Advance1000LoadedAnimationsOf4Channels)->Unit(benchmark::kMicrosecond);

} // namespace
