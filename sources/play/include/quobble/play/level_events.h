#pragma once
// What happens in a level, for whoever watches it (the developer tool
// prints it). Every call has an empty body here.

#include <vector>

#include "norv/core/basic_string.h"
#include "norv/math/vector3.h"

class Fish;
class Shape;
class TurnTracker;

class LevelEvents {
public:
    enum class TapResult { None, Ignored, Refused, Collected, Bomb };
    enum class DeathCause { Outside, Collected, Eaten, Struck, Replaced };
    enum class EndCause { Goal, Idle, Mana, Monster };

    virtual ~LevelEvents() = default;

    // A shape joins the level's list. from: "file", "born" or the cannon's
    // name; speed in pixels per second.
    virtual void OnShapeAdded(Shape&, const norv::String& /*from*/, float /*speed*/) {}
    virtual void OnLinked(Shape&, Shape&) {}
    virtual void OnUnlinked(Shape&, Shape&) {}
    // The dying flag was set.
    virtual void OnDeath(Shape&, DeathCause) {}
    // An ice cube lost a layer and stays.
    virtual void OnMelt(Shape&, int /*layers_left*/) {}
    // A release the level acts on, before what it sets off.
    virtual void OnTap(float /*x*/, float /*y*/, TapResult, Shape*) {}
    // A collected chain, once scored.
    virtual void OnCollect(Shape* /*picked*/, const std::vector<Shape*>& /*chain*/, int /*starred*/,
                           int /*points*/, int /*score*/) {}
    virtual void OnManaChanged(float) {}
    // In TurnTracker::EndTurn, before Level::OnMoveEnd.
    virtual void OnTurn(TurnTracker&, int /*combo*/) {}
    virtual void OnEffect(int) {}
    virtual void OnEnd(bool /*won*/, EndCause) {}
    virtual void OnBonus(Shape&, int /*score*/) {}
    // A sprite of the scenery, placed at the start: its picture, position
    // (field pixels and depth) and tint.
    virtual void OnDecoration(const norv::String& /*image*/, const norv::math::Vector3<float>& /*at*/,
                              const norv::math::Vector3<float>& /*colour*/)
    {
    }
    // Bombs and lightning.
    // The old shape's links moved to the new one (a bomb replacing it).
    virtual void OnTransfer(Shape& /*old_shape*/, Shape& /*new_shape*/) {}
    // A bomb explodes; bolts: the lightning's bolts to strike.
    virtual void OnExplode(Shape& /*bomb*/, int /*bolts*/) {}
    // A bolt deals with its target; either shape is null once gone.
    virtual void OnStrike(Shape* /*source*/, Shape* /*target*/) {}
    // unlocked: the number of the level the result unlocked, or 0.
    virtual void OnResult(bool /*won*/, int /*score*/, int /*best*/, int /*unlocked*/) {}

    // Tutorial scripts: one loaded by its name, and its hints (numbered from
    // 0 in file order) shown and hidden.
    virtual void OnTutorial(const norv::String& /*name*/) {}
    virtual void OnHintShown(int /*index*/, const norv::String& /*scene*/) {}
    virtual void OnHintHidden(int /*index*/) {}

    // A fish joins the level, and leaves it (tapped or gone).
    virtual void OnFishAdded(Fish&) {}
    virtual void OnFishGone(Fish&) {}
    // A release on a fish, in place of OnTap.
    virtual void OnFishTapped(float /*x*/, float /*y*/, Fish&) {}
};
