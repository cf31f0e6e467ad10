#pragma once
// The HUD's row of slots for the starred monsters a level wants collected:
// one icon per wanted monster along a fixed curve. A collected monster's copy
// flies into the next free slot trailing particles and goes on playing its
// animation there. The level reads the count.

#include <memory>
#include <vector>

#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/play/level_parameters.h"

class Shape;

class MonstersBar {
public:
    // Hidden and disabled with a star goal of 0. Otherwise throws
    // norv::Gluck without "Placeholder", and norv::GluckBadResource when
    // "data/monsters/trail.scene" lacks the emitter "Monster Trail" directly
    // under "MonsterTrail".
    MonstersBar(norv::lib3d::node::Node* root, const LevelParameters& parameters);
    ~MonstersBar();
    MonstersBar(const MonstersBar&) = delete;
    MonstersBar& operator=(const MonstersBar&) = delete;

    // Ignored while disabled, and once every slot is taken (the level counts
    // such a monster itself).
    void OnMonsterCollected(Shape& monster);

    bool IsEnabled() const { return enabled_; }
    int GetCollected() const { return collected_; }
    // Colour indices in collection order.
    const std::vector<int>& GetCollectedColours() const { return collected_colours_; }
    const std::vector<norv::lib3d::node::Sprite*>& GetIcons() const { return icons_; }

private:
    // A copy of the monster's picture flies into the slot with a trail,
    // shrinks there and goes on playing the monster's look.
    void FlyIntoSlot(norv::lib3d::node::Node& picture, Shape& monster, norv::lib3d::node::Sprite& icon);

    norv::lib3d::node::Sprite* bar_ = nullptr;
    std::vector<norv::lib3d::node::Sprite*> icons_;
    std::vector<int> collected_colours_;
    int collected_ = 0;
    bool enabled_ = false;
    // The source of every flight's trail.
    std::unique_ptr<norv::lib3d::node::Node> trail_;
};
