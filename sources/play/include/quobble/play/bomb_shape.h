#pragma once
// The bomb: a monster carrying a bomb that shakes all the time. A tapped
// chain holding one makes it explode: its blast gathers what the lightning
// will destroy, and the lightning runs from it along the links.

#include <memory>
#include <unordered_set>

#include "quobble/play/character.h"

class BombShape : public Character {
public:
    // What a blast gathers for the lightning.
    using KillSet = std::unordered_set<Shape*>;

    BombShape(physics::World* world, const norv::Atom& name, int colour_index);

    // A bomb of the monster's colour at its place in the world, taking over
    // its links; the monster dies. Not yet in the level's list.
    static BombShape* MakeFrom(Shape& monster, physics::World* world);

    // The monster picture with the bomb on it, its animation and the shake.
    bool CreateSceneNode(norv::lib3d::node::Node* root) override;
    int GetKind() const override { return BombKind; }
    // A bomb counts as a character too.
    bool IsKind(int kind) const override { return kind == BombKind || kind == CharacterKind; }

    // Blasts, then starts the lightning ("Lightning") over what the blast
    // gathered. The level stops until the lightning is over.
    void Explode(TurnTracker& turns);
    // Gathers into kill: every chain linked to the bomb's chain, and every
    // other linked shape that can die; a bomb among the gathered chains
    // blasts in turn, once.
    void Blast(TurnTracker& turns, KillSet& kill);

    bool IsExploded() const { return exploded_; }

private:
    bool exploded_ = false;
};
