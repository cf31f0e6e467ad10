/*
 * Holds one hop of lightning: a source, its targets and the bolts between them. Targets are added
 * before Start, which hands one LightningBolt per target to the animation player.
 */
#include "quobble/play/lightning_arcs.h"

#include <memory>

#include "quobble/kit/animation_player.h"
#include "quobble/play/lightning_bolt.h"
#include "quobble/play/shape.h"

namespace {

LightningArcs::End EndAt(Shape* shape)
{
    return {norv::TrackingPointer(static_cast<ShapeBehaviour*>(shape)), shape->GetPixelPosition()};
}

} // namespace

Shape* TrackedShape(const norv::TrackingPointer& pointer)
{
    // Goes back through ShapeBehaviour, the type EndAt stored, before narrowing to Shape.
    return static_cast<Shape*>(static_cast<ShapeBehaviour*>(pointer.get()));
}

LightningArcs::LightningArcs(Shape& source, norv::lib3d::node::Node* layer, LightningChain& chain,
                             std::size_t room)
    : BaseAnimation(Duration), source_(EndAt(&source)), layer_(layer), chain_(chain)
{
    targets_.reserve(room);
}

void LightningArcs::AddTarget(Shape& target)
{
    targets_.push_back(EndAt(&target));
}

void LightningArcs::Start()
{
    for (const End& target : targets_) {
        auto bolt = std::make_unique<LightningBolt>(layer_, source_, target, chain_);
        // Read before the call, since the move in the argument list may empty bolt first.
        const void* key = bolt->GetTarget();
        AnimationPlayer::Instance().Add(key, std::move(bolt), norv::Atom("Lightning Element"));
    }
}
