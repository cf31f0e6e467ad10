#pragma once
// The lightning of an exploding bomb ("Lightning" in the animation player):
// its hops along the links, depth first from the bomb, 0.04 s apart, then a
// pause. It counts the bolts that have not struck; when the last one has,
// it is over, the turn ends and the level runs again.

#include <unordered_set>

#include "norv/lib3d/node/node.h"
#include "quobble/kit/sequence_animation.h"

class Shape;
class TurnTracker;

class LightningChain : public SequenceAnimation {
public:
    // Its name in the animation player, under the level.
    static constexpr const char* PlayerName = "Lightning";

    // Builds every hop at once, from the bomb over the reachable shapes
    // (each reached once), its bolts in layer; stops the current level.
    LightningChain(norv::lib3d::node::Node* layer, TurnTracker& turns, Shape& bomb,
                   std::unordered_set<Shape*> reachable);

    // Over once every bolt has struck, whatever hops are left.
    bool IsFinished() const override;
    // Ends the turn; the level runs again unless it ended, its star goal is
    // reached or its game screen holds a pause.
    void OnFinished() override;

    // A bolt has dealt with its target.
    void OnStruck() { --pending_; }
    int GetPending() const { return pending_; }

private:
    // One hop from the shape to those of its neighbours still remaining,
    // then the hops from each of them.
    void Spread(Shape& from, std::unordered_set<Shape*>& remaining);

    norv::lib3d::node::Node* layer_;
    TurnTracker& turns_;
    int pending_ = 0;
};
