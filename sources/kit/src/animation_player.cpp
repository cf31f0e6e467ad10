/*
 * Runs named animations grouped by target, one list entry per target with its slots, found through
 * an index. Work that may change the lists goes through Busy, which counts nesting. Animations
 * taken out move to a retired list and leave an empty slot, so loops and callbacks further up the
 * stack keep valid iterators and indexes. The outermost Busy then sweeps: it drops empty slots and
 * entries, and deletes the retired animations last.
 */
#include "quobble/kit/animation_player.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "quobble/kit/shared_animations.h"

AnimationPlayer::AnimationPlayer()
{
    SharedAnimations::Instance();
}

AnimationPlayer::~AnimationPlayer() = default;

// Calls may nest, as when Update runs a finish callback that calls Add: busy_ goes 1, 2, 1, 0, and
// the sweep happens once, at 0.
template <class Fn>
void AnimationPlayer::Busy(Fn fn)
{
    // Also when fn throws, so a failing callback leaves the player usable.
    struct Guard {
        AnimationPlayer& player;
        ~Guard()
        {
            if (--player.busy_ == 0) {
                player.updating_ = false;
                player.Sweep();
            }
        }
    };
    ++busy_;
    const Guard guard{*this};
    fn();
}

// A null animation is ignored. An animation already running under the same name and target is
// replaced without its OnFinished being called.
void AnimationPlayer::Add(const void* target, std::unique_ptr<BaseAnimation> animation, const norv::Atom& name)
{
    if (animation == nullptr)
        return;
    Busy([&] {
        auto found = index_.find(target);
        if (found == index_.end()) {
            entries_.push_back({target, {}});
            // The index keeps this iterator, so adding or erasing other entries must leave it
            // valid.
            found = index_.emplace(target, std::prev(entries_.end())).first;
        }
        const Entries::iterator entry = found->second;
        // Gets the entry visited by Sweep, which clears the fresh flag. Without it the new slot
        // could stay fresh and be skipped by later updates.
        if (updating_)
            MarkDirty(entry);
        for (Slot& slot : entry->slots) {
            if (slot.animation != nullptr && slot.name == name) {
                Retire(entry, slot);
                slot.animation = std::move(animation);
                slot.fresh = updating_;
                return;
            }
        }
        entry->slots.push_back({name, std::move(animation), updating_});
    });
}

// Add keeps at most one live slot per name and target, so the first match is enough. The removed
// animation gets no OnFinished.
void AnimationPlayer::Remove(const norv::Atom& name, const void* target)
{
    const auto found = index_.find(target);
    if (found == index_.end())
        return;
    Busy([&] {
        const Entries::iterator entry = found->second;
        for (Slot& slot : entry->slots) {
            if (slot.animation != nullptr && slot.name == name) {
                Retire(entry, slot);
                return;
            }
        }
    });
}

void AnimationPlayer::RemoveAll(const norv::Atom& name)
{
    Busy([&] {
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            for (Slot& slot : entry->slots) {
                if (slot.animation != nullptr && slot.name == name) {
                    Retire(entry, slot);
                    // Leaves this target's slots only; the search goes on with the next target.
                    break;
                }
            }
        }
    });
}

// Unlike Remove and ClearTargets, this calls OnFinished on what it takes out.
void AnimationPlayer::RemoveTarget(const void* target)
{
    const auto found = index_.find(target);
    if (found == index_.end())
        return;
    Busy([&] {
        const Entries::iterator entry = found->second;
        // Animations a finish adds to the target stay; by index, as the
        // list may grow meanwhile.
        const std::size_t count = entry->slots.size();
        for (std::size_t index = 0; index < count; ++index) {
            BaseAnimation* animation = entry->slots[index].animation.get();
            if (animation == nullptr)
                continue;
            // Retired before its finish runs, so the callback no longer finds it and may add
            // another under the same name. The raw pointer stays good, as retired_ owns the
            // animation until the sweep.
            Retire(entry, entry->slots[index]);
            animation->OnFinished();
        }
    });
}

void AnimationPlayer::Clear()
{
    ClearTargets([](const void*) { return true; });
}

// Drops the animations of the chosen targets without calling their OnFinished.
void AnimationPlayer::ClearTargets(const std::function<bool(const void*)>& chosen)
{
    Busy([&] {
        for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
            if (!chosen(entry->target))
                continue;
            for (Slot& slot : entry->slots) {
                if (slot.animation != nullptr)
                    Retire(entry, slot);
            }
        }
    });
}

template <class Action>
void AnimationPlayer::ForEachRunning(Action action)
{
    // Entries made meanwhile join the end of the list and hold fresh slots
    // only; slots are reached by index, as their lists may grow.
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        for (std::size_t index = 0; index < entry->slots.size(); ++index) {
            const Slot& slot = entry->slots[index];
            if (slot.animation != nullptr && !slot.fresh)
                action(entry, index, *slot.animation);
        }
    }
}

// Two passes: the first starts and steps the animations, the second finishes those that are done.
// Finish callbacks therefore run after the others have moved for this dt.
void AnimationPlayer::Update(float dt)
{
    Busy([&] {
        // From here until the sweep, added animations are fresh and wait for the next Update.
        updating_ = true;
        ForEachRunning([dt](Entries::iterator entry, std::size_t index, BaseAnimation& animation) {
            if (!animation.IsStarted()) {
                animation.MarkStarted();
                animation.Start();
                // Its start may have removed it.
                if (entry->slots[index].animation.get() != &animation)
                    return;
            }
            // A newly started animation also takes the full dt in the same update.
            animation.Update(dt);
        });
        // An animation removed by an earlier callback has left an empty slot, so it is passed over
        // and does not finish.
        ForEachRunning([this](Entries::iterator entry, std::size_t index, BaseAnimation& animation) {
            if (!animation.IsFinished())
                return;
            Retire(entry, entry->slots[index]);
            animation.OnFinished();
        });
    });
}

// A retired animation is gone from here at once, before the sweep deletes it, while a fresh one is
// already found.
BaseAnimation* AnimationPlayer::Find(const void* target, const norv::Atom& name) const
{
    const auto found = index_.find(target);
    if (found == index_.end())
        return nullptr;
    for (const Slot& slot : found->second->slots) {
        if (slot.animation != nullptr && slot.name == name)
            return slot.animation.get();
    }
    return nullptr;
}

void AnimationPlayer::Retire(Entries::iterator entry, Slot& slot)
{
    // The move leaves the slot null, which marks it as empty. The slot itself stays until Sweep,
    // as a caller may be looping over the list.
    retired_.push_back(std::move(slot.animation));
    MarkDirty(entry);
}

void AnimationPlayer::MarkDirty(Entries::iterator entry)
{
    // The flag lists an entry once. Listed twice, an emptied entry would be erased by Sweep and
    // then used again.
    if (!entry->dirty) {
        entry->dirty = true;
        dirty_.push_back(entry);
    }
}

void AnimationPlayer::Sweep()
{
    for (const Entries::iterator entry : std::exchange(dirty_, {})) {
        entry->dirty = false;
        std::erase_if(entry->slots, [](const Slot& slot) { return slot.animation == nullptr; });
        for (Slot& slot : entry->slots)
            slot.fresh = false;
        if (entry->slots.empty()) {
            // The index goes first, as its key is read from the entry about to be erased.
            index_.erase(entry->target);
            entries_.erase(entry);
        }
    }
    // Deleted last, with the player in order: a deleted animation may delete
    // its node, and anything that reacts may use the player again.
    std::exchange(retired_, {}).clear();
}
