#pragma once
// Runs the game's animations: each frame it starts what has not started,
// moves everything on, then finishes and deletes what has ended. Animations
// are kept per target, under a name, in the order their targets' entries
// were made, and in their own order within an entry. Created on first use.
//
// Adding, replacing and removing may happen at any point of a pass, from a
// Start, an Update or a finish: removed animations are only marked, and
// deleted once the outermost pass is over. Animations added during a pass
// take part from the next one; one removed during a pass is not moved on
// again. Main thread only.

#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "norv/core/atom.h"
#include "quobble/kit/base_animation.h"
#include "quobble/kit/game_singleton.h"

// Reset() deletes every animation without finishing any.
class AnimationPlayer : public GameSingleton<AnimationPlayer> {
public:
    ~AnimationPlayer();
    AnimationPlayer(const AnimationPlayer&) = delete;
    AnimationPlayer& operator=(const AnimationPlayer&) = delete;

    // An animation of that name already running for the target is deleted,
    // without its finish, and the new one takes its place; otherwise the new
    // one goes at the end of the target's list. Null adds nothing.
    void Add(const void* target, std::unique_ptr<BaseAnimation> animation, const norv::Atom& name);
    // Deletes the target's first animation of that name, without its finish.
    void Remove(const norv::Atom& name, const void* target);
    // The same for every target.
    void RemoveAll(const norv::Atom& name);
    // Finishes every animation of the target, then deletes them all.
    void RemoveTarget(const void* target);
    // Drops every animation without finishing any.
    void Clear();
    // Drops, without finishing any, the animations of every target chosen.
    void ClearTargets(const std::function<bool(const void*)>& chosen);
    void Update(float dt);

    // The target's first running animation of that name, or null.
    BaseAnimation* Find(const void* target, const norv::Atom& name) const;

private:
    struct Slot {
        norv::Atom name;
        // Null once removed, until the sweep takes the slot out.
        std::unique_ptr<BaseAnimation> animation;
        // Added during the current pass: left alone until the next one.
        bool fresh;
    };
    struct Entry {
        const void* target;
        std::vector<Slot> slots;
        // Holds removed or fresh slots that the sweep must see to.
        bool dirty = false;
    };
    using Entries = std::list<Entry>;

    friend class GameSingleton<AnimationPlayer>;
    // Makes the shared animations too, which its keyframe animations load
    // through.
    AnimationPlayer();

    // Runs fn while marking the player busy, then sweeps when the outermost
    // busy call ends.
    template <class Fn>
    void Busy(Fn fn);
    // Takes the slot's animation out (it lives on until the sweep).
    void Retire(Entries::iterator entry, Slot& slot);
    void MarkDirty(Entries::iterator entry);
    // Takes out removed slots and empty entries, then deletes what was retired.
    void Sweep();
    // Walks the slots that were live when the pass began; action takes the
    // entry, the slot's index and its animation.
    template <class Action>
    void ForEachRunning(Action action);

    Entries entries_;
    std::unordered_map<const void*, Entries::iterator> index_;
    std::vector<Entries::iterator> dirty_;
    std::vector<std::unique_ptr<BaseAnimation>> retired_;
    int busy_ = 0;
    bool updating_ = false;
};
