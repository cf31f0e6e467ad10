/*
 * Builds a whole lightning strike in advance as a sequence of hops along the links, starting at
 * the bomb. The constructor spreads through the reachable shapes, adds a closing pause and stops
 * the level; OnFinished ends the turn and may set the level running again. Between them, pending_
 * holds the number of targets counted for the strike.
 */
#include "quobble/play/lightning_chain.h"

#include <list>
#include <memory>
#include <utility>

#include "quobble/kit/delay_animation.h"
#include "quobble/play/level.h"
#include "quobble/play/lightning_arcs.h"
#include "quobble/play/links_manager.h"
#include "quobble/play/turn_tracker.h"

namespace {

// After the last hop, before the lightning may end.
constexpr float EndPause = 0.5f;

} // namespace

LightningChain::LightningChain(norv::lib3d::node::Node* layer, TurnTracker& turns, Shape& bomb,
                               std::unordered_set<Shape*> reachable)
    : layer_(layer), turns_(turns)
{
    Spread(bomb, reachable);
    Append(std::make_unique<DelayAnimation>(EndPause));
    if (Level* level = Level::Current())
        level->SetRunning(false);
}

// Walks depth first and takes each shape out of remaining as it is hit, so loops of links end. If
// the bomb links to A and B, and A also to B, both go into the first hop and A's own hop leaves B
// out.
void LightningChain::Spread(Shape& from, std::unordered_set<Shape*>& remaining)
{
    const LinksManager* links = LinksManager::Current();
    if (links == nullptr)
        return;
    std::unique_ptr<LightningArcs> hop;
    // Nothing relinks while the hops are built, so the list needs no copy.
    const std::list<Shape*>& neighbours = links->GetNeighbours(&from);
    for (Shape* neighbour : neighbours) {
        if (remaining.erase(neighbour) == 0)
            continue;
        if (hop == nullptr)
            hop = std::make_unique<LightningArcs>(from, layer_, *this, neighbours.size());
        hop->AddTarget(*neighbour);
    }
    if (hop == nullptr)
        return;
    // The sequence keeps the hop where it is.
    const LightningArcs& made = *hop;
    // Counted before any bolt exists, so the chain cannot look finished between hops.
    pending_ += static_cast<int>(made.GetTargets().size());
    Append(std::move(hop));
    for (const LightningArcs::End& target : made.GetTargets())
        Spread(*TrackedShape(target.shape), remaining);
}

bool LightningChain::IsFinished() const
{
    return pending_ == 0;
}

void LightningChain::OnFinished()
{
    turns_.EndTurn();
    Level* level = Level::Current();
    // A level that is paused or has reached its goal is left as it stands.
    if (level == nullptr || level->IsStarGoalReached() || level->IsPaused())
        return;
    level->SetRunning(!level->IsFinished());
}
