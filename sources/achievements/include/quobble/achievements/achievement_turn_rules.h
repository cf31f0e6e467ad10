/*
 * Declares rules that are judged when a turn ends. AchievementCollection passes each finished turn
 * to the achievements still taking part, and a rule that is met calls Unlock from the base. The
 * objects outlive a level, so a field added here would need its own reset in OnLevelStart.
 */
#pragma once
// The achievements decided at a turn's end alone, from the turn records,
// the score, the mana and the monsters bar. None keeps anything between
// turns.

#include "quobble/achievements/achievement_base.h"

// The inherited constructor lets Register build the class from its name alone. Each rule must stay
// a type of its own, because Get looks it up by class.
class AchievementMonsterFinger : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementNarrowEscape : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    // Runs only while the achievement is not achieved. That matters because Unlock itself does not
    // check and would play its sound again.
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementRainbow : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementMoneyBags : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementChainMaster : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementChainLightnings : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementBlackJack : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementAesthete : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementKaleidoscope : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementColorManiac : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

class AchievementBillionaire : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

// Past the score, a level without ice so far unlocks; ice seen ends the
// level's chance.
class AchievementIceBaby : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};

// Derives from AchievementBase, not WaterAchievement, so it holds no water line and underwater
// levels do not switch it off at their start.
class AchievementTitanic : public AchievementBase {
public:
    using AchievementBase::AchievementBase;
    void OnTurn(Level& level, const TurnTracker& turns) override;
};
