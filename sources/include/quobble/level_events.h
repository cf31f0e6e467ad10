#pragma once
// What happens in a level, for whoever watches it (the developer tool
// prints it). Every call has an empty body here.

#include <vector>

#include "norv/core/basic_string.h"

class Shape;
class TurnTracker;

class LevelEvents {
public:
    enum class TapResult { None, Ignored, Refused, Collected };
    enum class DeathCause { Outside, Collected };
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
    // unlocked: the number of the level the result unlocked, or 0.
    virtual void OnResult(bool /*won*/, int /*score*/, int /*best*/, int /*unlocked*/) {}
};
