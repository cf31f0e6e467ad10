/*
 * Achievements judged at each turn from the turn records, the monsters bar or the score. They keep
 * no counters of their own: each OnTurn works its answer out again from what the level and the
 * tracker hold, so there is nothing to reset at level start. IceBaby alone also uses the active
 * flag, to drop out of a level.
 */
#include "quobble/achievements/achievement_turn_rules.h"

#include <array>
#include <cstdint>
#include <set>

#include "achievement_rule_reading.h"
#include "quobble/play/shape.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/player_manager.h"

using namespace achievement_rules;

namespace {

constexpr float NarrowEscapeMana = 15.0f;
constexpr int RainbowColours = 5;
constexpr int RainbowPastTurns = 2;
constexpr int ChainMasterEntries = 15;
constexpr int ChainLightningsBombs = 3;
constexpr int BlackJackLevel = 21;
constexpr int BlackJackScore = 21000;
constexpr int AestheteRun = 3;
constexpr int ColorManiacCount = 5;
constexpr std::int64_t BillionaireScore = 1000000;
constexpr int IceBabyScore = 20000;

bool HasFrozen(const TurnRecord& record)
{
    for (const RemovedShapeEntry& entry : record.removed_shapes) {
        if (entry.frozen)
            return true;
    }
    return false;
}

} // namespace

void AchievementMonsterFinger::OnTurn(Level&, const TurnTracker& turns)
{
    if (HasComboOfFive(turns))
        Unlock();
}

void AchievementNarrowEscape::OnTurn(Level& level, const TurnTracker&)
{
    // A level_energy of zero rules the level out whatever its mana. Exactly 15 mana still counts.
    if (IsWon(level) && level.GetParameters().level_energy != 0 && level.GetMana() <= NarrowEscapeMana)
        Unlock();
}

void AchievementRainbow::OnTurn(Level&, const TurnTracker& turns)
{
    if (!HasComboOfFive(turns))
        return;
    std::set<int> colours;
    const auto add = [&colours](const TurnRecord& record) {
        for (const RemovedShapeEntry& entry : record.removed_shapes) {
            if (entry.kind == Shape::BornKind)
                colours.insert(entry.colour_index);
        }
    };
    // The window is the current turn and the first two past records: the post-increment lets 0 and
    // 1 through and breaks at 2. A colour has to appear in just one of these turns, and the set
    // drops repeats.
    add(turns.GetCurrent());
    int past = 0;
    for (const auto& record : turns.GetPastTurns()) {
        if (past++ == RainbowPastTurns)
            break;
        add(*record);
    }
    if (static_cast<int>(colours.size()) >= RainbowColours)
        Unlock();
}

void AchievementMoneyBags::OnTurn(Level& level, const TurnTracker&)
{
    if (level.GetScore() >= Balance::Instance().GetMoneybagsScore())
        Unlock();
}

void AchievementChainMaster::OnTurn(Level&, const TurnTracker& turns)
{
    std::array<int, ColourCount> counts{};
    for (const RemovedShapeEntry& entry : turns.GetCurrent().removed_shapes) {
        // The range test comes first, so an entry whose index is outside 0 to 4 is neither counted
        // nor used to access the array. The fifteenth entry of one colour within this turn
        // unlocks.
        if (IsColour(entry.colour_index) && ++counts[static_cast<std::size_t>(entry.colour_index)] == ChainMasterEntries) {
            Unlock();
            return;
        }
    }
}

void AchievementChainLightnings::OnTurn(Level&, const TurnTracker& turns)
{
    if (turns.GetCurrent().bombs_exploded >= ChainLightningsBombs)
        Unlock();
}

void AchievementBlackJack::OnTurn(Level& level, const TurnTracker&)
{
    const LevelProfile* profile = level.GetProfile();
    if (profile != nullptr && profile->number == BlackJackLevel && level.GetScore() >= BlackJackScore)
        Unlock();
}

void AchievementAesthete::OnTurn(Level& level, const TurnTracker&)
{
    const std::vector<int>& colours = BarColours(level);
    int run = 1;
    for (std::size_t i = 1; i < colours.size(); ++i) {
        // A change of colour starts a new run at 1. For 2 2 4 4 4 the run goes 1, 2, 1, 2, 3 and
        // unlocks at the last one.
        run = colours[i] == colours[i - 1] ? run + 1 : 1;
        if (run == AestheteRun) {
            Unlock();
            return;
        }
    }
}

void AchievementKaleidoscope::OnTurn(Level& level, const TurnTracker&)
{
    const std::vector<int>& colours = BarColours(level);
    if (std::set<int>(colours.begin(), colours.end()).size() == ColourCount)
        Unlock();
}

void AchievementColorManiac::OnTurn(Level& level, const TurnTracker&)
{
    std::array<int, ColourCount> counts{};
    for (int colour : BarColours(level)) {
        // Unlike in Aesthete, position doesn't matter: five of one colour anywhere in the bar are
        // enough.
        if (IsColour(colour) && ++counts[static_cast<std::size_t>(colour)] == ColorManiacCount) {
            Unlock();
            return;
        }
    }
}

void AchievementBillionaire::OnTurn(Level& level, const TurnTracker&)
{
    // Say the Zen scores add up to 900000, 50000 of it from the running level. A current score of
    // 150000 then gives 900000 + 150000 - 50000 = 1000000, which just unlocks.
    std::int64_t sum = level.GetScore() +
                       PlayerManager::Instance().GetCurrentPlayer().GetLevels().SumScores(LevelProfile::Zen);
    // The running level's best is replaced by the score it plays for now.
    if (const LevelProfile* running = level.GetProfile())
        sum -= running->score;
    if (sum >= BillionaireScore)
        Unlock();
}

void AchievementIceBaby::OnTurn(Level& level, const TurnTracker& turns)
{
    if (level.GetScore() < IceBabyScore)
        return;
    // Nothing is decided below 20000 points. The first turn at or above it settles the level: one
    // frozen removal among the turns on record switches the achievement off until the next level
    // start, and none unlocks it.
    bool frozen = HasFrozen(turns.GetCurrent());
    for (const auto& record : turns.GetPastTurns())
        frozen = frozen || HasFrozen(*record);
    if (frozen)
        SetActive(false);
    else
        Unlock();
}

void AchievementTitanic::OnTurn(Level&, const TurnTracker& turns)
{
    if (HasFrozen(turns.GetCurrent()))
        Unlock();
}
