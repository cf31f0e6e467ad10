/*
 * Turns a script's action elements into conditions that decide when a hint shows or hides.
 * MakeTutorialCondition picks the kind by the "Value" attribute and also stores that value as the
 * condition's name. A condition can thus be met in two ways: by Check, from the turn record and
 * the level's facts, or by an event of the same name, which the tutorial compares itself.
 */
#include "quobble/tutorial/tutorial_condition.h"

#include <functional>
#include <string_view>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "quobble/play/level.h"
#include "quobble/play/turn_tracker.h"

namespace {

const char tutorial_condition_where[] = "TutorialCondition";

// A shape count that makes a monster grow.
constexpr int collected_for_monster = 5;

// The integer of a present attribute, else the fallback.
int read_int(const norv::xml::parser::Node& action, const char* name, int fallback)
{
    const norv::String text = action.GetAttribute(name);
    // An absent and an empty attribute both give the fallback; text that is not an integer throws.
    if (text.empty())
        return fallback;
    int value = fallback;
    if (!norv::converter::convert(text, &value))
        throw norv::Gluck(tutorial_condition_where, norv::String("\"") + name + "\" is not an integer: \"" + text + "\"");
    return value;
}

// Wraps a test that keeps no count of its own, so asking it again with the same facts gives the
// same answer.
class FixedCondition : public TutorialCondition {
public:
    explicit FixedCondition(std::function<bool(const TurnTracker&, const TutorialLevelFacts&)> test)
        : test_(std::move(test))
    {
    }

    bool Check(const TurnTracker& turns, const TutorialLevelFacts& level) override { return test_(turns, level); }

private:
    std::function<bool(const TurnTracker&, const TutorialLevelFacts&)> test_;
};

class CollectMonsterCondition : public TutorialCondition {
public:
    explicit CollectMonsterCondition(int colour) : colour_(colour) {}

    // Looks at the current turn only. A colour of -1 accepts any collected monster; otherwise the
    // first removed shape must have the wanted colour.
    bool Check(const TurnTracker& turns, const TutorialLevelFacts&) override
    {
        const TurnRecord& record = turns.GetCurrent();
        if (record.monsters_collected == 0)
            return false;
        if (colour_ == -1)
            return true;
        return !record.removed_shapes.empty() && record.removed_shapes.front().colour_index == colour_;
    }

private:
    int colour_;
};

class AfterStepsCountCondition : public TutorialCondition {
public:
    explicit AfterStepsCountCondition(int steps) : steps_(steps) {}

    // Counts its own calls rather than reading the turn count, so it must be asked once per step.
    // With 3 steps it answers false, false, true and stays true; with 0 it is true at once.
    bool Check(const TurnTracker&, const TutorialLevelFacts&) override
    {
        ++counted_;
        return counted_ >= steps_;
    }

private:
    int steps_;
    int counted_ = 0;
};

std::unique_ptr<TutorialCondition> make_kind(std::string_view kind, const norv::xml::parser::Node& action)
{
    using Test = std::function<bool(const TurnTracker&, const TutorialLevelFacts&)>;
    const auto fixed = [](Test test) { return std::make_unique<FixedCondition>(std::move(test)); };
    if (kind == "StartLevel")
        return fixed([](const TurnTracker& turns, const TutorialLevelFacts&) { return turns.GetTurnCount() == 0; });
    if (kind == "FinishLevel")
        return fixed([](const TurnTracker&, const TutorialLevelFacts& level) { return level.finished; });
    if (kind == "PreviousHintHide" || kind == "Any")
        return fixed([](const TurnTracker&, const TutorialLevelFacts&) { return true; });
    if (kind == "CollectMonster")
        return std::make_unique<CollectMonsterCondition>(read_int(action, "Color", -1));
    if (kind == "CreateMonster")
        return fixed(
            [](const TurnTracker& turns, const TutorialLevelFacts&) { return turns.GetCurrent().monsters_born > 0; });
    if (kind == "ShapesCollectedForMonster")
        return fixed([](const TurnTracker& turns, const TutorialLevelFacts&) {
            // Five or more shapes removed in the turn count only if no bomb exploded in it.
            const TurnRecord& record = turns.GetCurrent();
            return static_cast<int>(record.removed_shapes.size()) >= collected_for_monster &&
                   record.bombs_exploded == 0;
        });
    if (kind == "AfterStepsCount")
        return std::make_unique<AfterStepsCountCondition>(read_int(action, "StepsCount", 0));
    if (kind == "ManaDanger")
        return fixed([](const TurnTracker&, const TutorialLevelFacts& level) {
            // A level whose energy is 0 has no mana to run out of, so its mana value is not
            // compared.
            return level.has_mana && level.mana <= Level::RedZoneMana;
        });
    // An unknown kind is not an error. Its Check stays false, but it keeps its name and can still
    // be met by an event.
    return std::make_unique<TutorialCondition>();
}

} // namespace

bool TutorialCondition::Check(const TurnTracker&, const TutorialLevelFacts&)
{
    return false;
}

std::unique_ptr<TutorialCondition> MakeTutorialCondition(const norv::xml::parser::Node& action)
{
    const norv::String value = action.GetAttribute("Value");
    std::unique_ptr<TutorialCondition> condition = make_kind(std::string_view(value.data(), value.size()), action);
    condition->SetName(norv::Atom(value));
    return condition;
}
