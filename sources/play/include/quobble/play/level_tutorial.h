#pragma once
// What the level asks of a running tutorial script.

#include "norv/core/basic_string.h"

class TurnTracker;

class LevelTutorial {
public:
    virtual ~LevelTutorial() = default;

    virtual void CheckConditions(TurnTracker& turns) = 0;
    virtual bool IsHintShown() const = 0;
    // The hint on screen takes the clicks meant for the field.
    virtual bool HintDisablesGameActions() const = 0;
    virtual void AddHintTime(float dt) = 0;
    virtual void HideHint() = 0;
    virtual void MarkFinished() = 0;
    virtual bool IsFinished() const = 0;
    virtual void OnEvent(const norv::String& name) = 0;
    // While the game is paused the pause panel and its dialog lie over the
    // hint: the hint's box takes none of their clicks.
    virtual void SetPaused(bool paused) = 0;

    // The script the mana danger loaded.
    bool IsManaDanger() const { return mana_danger_; }
    void SetManaDanger(bool on) { mana_danger_ = on; }

private:
    bool mana_danger_ = false;
};
