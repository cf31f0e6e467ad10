#pragma once
// When a hint of a tutorial script shows or hides: one condition per
// "ShowAction" or "HideAction" element, of the kind its "Value" names. The
// name is also the event that fires the action.

#include <memory>

#include "norv/core/atom.h"
#include "norv/xml/parser/node.h"

class TurnTracker;

// What the conditions see of the level besides its turns.
struct TutorialLevelFacts {
    bool finished = false;
    // "levelEnergy" is not 0.
    bool has_mana = false;
    float mana = 0;
};

class TutorialCondition {
public:
    virtual ~TutorialCondition() = default;

    // A name that is no kind never holds.
    virtual bool Check(const TurnTracker& turns, const TutorialLevelFacts& level);

    const norv::Atom& GetName() const { return name_; }
    void SetName(const norv::Atom& name) { name_ = name; }

private:
    norv::Atom name_;
};

// The condition of the action element. Throws norv::Gluck naming the
// attribute when "Color" or "StepsCount" is present and no integer.
std::unique_ptr<TutorialCondition> MakeTutorialCondition(const norv::xml::parser::Node& action);
