/*
 * Turns what happens in a level into text lines, each a keyword, the frame number and the details.
 * The level's events arrive through the On methods, while PrintState() lists the whole field on
 * request. Shapes and fish are named by numbers kept in two maps keyed by address, so the same
 * object keeps its number from line to line. Adding an object renews the number, as an address can
 * be used again. Once muted, nothing is printed or numbered, but the end of the level is still
 * noted.
 */
#include "level_printer.h"

#include <cstdio>

#include "quobble/play/bomb_shape.h"
#include "quobble/play/born_shape.h"
#include "quobble/play/bottle_shape.h"
#include "quobble/play/bubble_shape.h"
#include "quobble/play/fish.h"
#include "quobble/play/frozen_shape.h"
#include "quobble/play/indestructible_shape.h"
#include "quobble/play/level.h"
#include "quobble/play/rock_shape.h"
#include "quobble/play/stone_shape.h"
#include "quobble/play/turn_tracker.h"

namespace quobble_tool {

namespace {

// The most derived of the playfield's classes.
const char* class_name(const Shape& shape)
{
    // A cast to a base class succeeds too, so a derived class must be tested before its base or it
    // would print the base's name. Keep to this when adding a kind.
    if (dynamic_cast<const BombShape*>(&shape) != nullptr)
        return "BombShape";
    if (dynamic_cast<const BornShape*>(&shape) != nullptr)
        return "BornShape";
    if (dynamic_cast<const BubbleShape*>(&shape) != nullptr)
        return "BubbleShape";
    if (dynamic_cast<const FrozenShape*>(&shape) != nullptr)
        return "FrozenShape";
    if (dynamic_cast<const BottleShape*>(&shape) != nullptr)
        return "BottleShape";
    if (dynamic_cast<const Character*>(&shape) != nullptr)
        return "Character";
    if (dynamic_cast<const IndestructibleShape*>(&shape) != nullptr)
        return "IndestructibleShape";
    if (dynamic_cast<const RockShape*>(&shape) != nullptr)
        return "RockShape";
    if (dynamic_cast<const StoneShape*>(&shape) != nullptr)
        return "StoneShape";
    return "Shape";
}

std::string text(const norv::String& value)
{
    // The copy gives printf a null-terminated string whatever the source holds; as a temporary it
    // lives until the printf call is done.
    return {value.begin(), value.end()};
}

// By the enumerations' order.
const char* const tap_results[] = {"none", "ignored", "refused", "collected", "bomb"};
// Indexed by the enumerator's value without a bounds check, so a new cause needs its word at the
// matching place: 0 prints "goal", 3 prints "monster".
const char* const end_causes[] = {"goal", "idle", "mana", "monster"};
const char* const death_causes[] = {"outside", "collected", "eaten", "struck", "replaced"};

// The order of the tests matters: won or lost is asked only of a level that is neither running nor
// merely stopped.
const char* flags(const Level& level)
{
    if (level.IsRunning())
        return "running";
    if (!level.IsFinished())
        return "stopped";
    return level.IsLost() ? "lost" : "won";
}

} // namespace

int LevelPrinter::Id(const Shape& shape)
{
    // Inserts only when the address is unknown. With last_id_ at 7 a new shape gets 8; asked
    // again, it still gets 8 and the counter stays, so lookups leave no gaps.
    const auto [entry, added] = ids_.try_emplace(&shape, last_id_ + 1);
    if (added)
        ++last_id_;
    return entry->second;
}

std::string LevelPrinter::IdText(const Shape* shape)
{
    // The dash keeps the field in its place when there is no shape.
    return shape != nullptr ? std::to_string(Id(*shape)) : "-";
}

void LevelPrinter::PrintCheat(const norv::String& code)
{
    if (!muted_)
        std::printf("cheat %d %s\n", frame_, text(code).c_str());
}

void LevelPrinter::PrintTapChain(const Shape* shape, int length)
{
    if (muted_)
        return;
    if (shape == nullptr) {
        std::printf("tap-chain %d none\n", frame_);
        return;
    }
    const auto& at = shape->GetPixelPosition();
    std::printf("tap-chain %d %g %g %d\n", frame_, at.x, at.y, length);
}

void LevelPrinter::PrintState(Level& level)
{
    if (muted_)
        return;
    const auto& shapes = level.GetShapes();
    std::printf("state %d %g %d %g %zu %zu %d %s %g\n", frame_, level.GetLevelTime(), level.GetScore(),
                level.GetMana(), shapes.size(), level.GetLinks().GetLinkCount(),
                level.GetTurns().GetTurnCount(), flags(level), level.GetWaterLevel());
    // Id() numbers a shape that no earlier line has named, so this listing can advance the
    // counter.
    for (const Shape* shape : shapes) {
        const auto& at = shape->GetPixelPosition();
        std::printf("at %d %d %s %d %g %g %d\n", frame_, Id(*shape), class_name(*shape), shape->GetColourIndex(),
                    at.x, at.y, shape->GetChainLength());
    }
    for (const auto& fish : level.GetFishes()) {
        const auto at = fish->GetPosition();
        std::printf("fish-at %d %d %g %g\n", frame_, fish_ids_[fish.get()], at.x, at.y);
    }
}

void LevelPrinter::OnShapeAdded(Shape& shape, const norv::String& from, float speed)
{
    // LevelRun mutes the printer before it destroys the level, so events raised during the
    // teardown print nothing.
    if (muted_)
        return;
    // A new shape may take the place of one deleted before it; a bomb has its
    // number from its transfer line.
    if (&shape == announced_)
        announced_ = nullptr;
    else
        ids_[&shape] = ++last_id_;
    const auto& at = shape.GetPixelPosition();
    std::printf("shape %d %d %s %d %g %g %.0f %s\n", frame_, last_id_, class_name(shape), shape.GetColourIndex(),
                at.x, at.y, speed, text(from).c_str());
}

void LevelPrinter::OnLinked(Shape& first, Shape& second)
{
    if (!muted_)
        std::printf("link %d %d %d\n", frame_, Id(first), Id(second));
}

void LevelPrinter::OnUnlinked(Shape& first, Shape& second)
{
    if (!muted_)
        std::printf("unlink %d %d %d\n", frame_, Id(first), Id(second));
}

void LevelPrinter::OnDeath(Shape& shape, DeathCause cause)
{
    if (!muted_)
        std::printf("die %d %d %s\n", frame_, Id(shape), death_causes[static_cast<int>(cause)]);
}

void LevelPrinter::OnMelt(Shape& shape, int layers_left)
{
    if (!muted_)
        std::printf("melt %d %d %d\n", frame_, Id(shape), layers_left);
}

void LevelPrinter::OnTap(float x, float y, TapResult result, Shape* shape)
{
    if (!muted_)
        std::printf("tap %d %g %g %s %s\n", frame_, x, y, tap_results[static_cast<int>(result)], IdText(shape).c_str());
}

void LevelPrinter::OnCollect(Shape* picked, const std::vector<Shape*>& chain, int starred, int points, int score)
{
    if (muted_)
        return;
    // The first shape's colour stands for the whole chain. An empty chain has no front(), hence
    // the -1.
    const int colour = chain.empty() ? -1 : chain.front()->GetColourIndex();
    std::printf("collect %d %s %d %zu %d %d %d\n", frame_, IdText(picked).c_str(), colour, chain.size(), starred,
                points, score);
}

void LevelPrinter::OnManaChanged(float mana)
{
    // An exact comparison: only a value equal to the last one printed is dropped, and the smallest
    // change gets a line.
    if (muted_ || mana == last_mana_)
        return;
    last_mana_ = mana;
    std::printf("mana %d %g\n", frame_, mana);
}

void LevelPrinter::OnTurn(TurnTracker& turns, int combo)
{
    if (muted_)
        return;
    // With four turns filed, this line says 5 while a state line printed at the same moment says
    // 4.
    const TurnRecord& record = turns.GetCurrent();
    // The turn under way is filed after this.
    std::printf("turn %d %d %d %d %d %d %d %zu\n", frame_, turns.GetTurnCount() + 1, combo, record.monsters_collected,
                record.monsters_born, record.bottles_collected, record.bombs_exploded, record.removed_shapes.size());
}

void LevelPrinter::OnEffect(int effect)
{
    if (!muted_)
        std::printf("effect %d %d\n", frame_, effect);
}

void LevelPrinter::OnEnd(bool won, EndCause cause)
{
    // Set even when muted, because it steers the run as well as the output: with --until-end,
    // LevelRun::Play() stops once Ended() is true.
    ended_ = true;
    if (!muted_)
        std::printf("end %d %s %s\n", frame_, won ? "won" : "lost", end_causes[static_cast<int>(cause)]);
}

void LevelPrinter::OnBonus(Shape& monster, int score)
{
    if (!muted_)
        std::printf("bonus %d %d %d\n", frame_, Id(monster), score);
}

void LevelPrinter::OnTransfer(Shape& old_shape, Shape& new_shape)
{
    if (muted_)
        return;
    // Looked up first because Id() may itself advance last_id_, which the line below prints as the
    // bomb's number. With last_id_ at 11 and the old shape numbered 4, the bomb gets 12 and the
    // line ends in "4 12".
    const int old_id = Id(old_shape);
    // The bomb joins the list later, under this number.
    ids_[&new_shape] = ++last_id_;
    // Tells OnShapeAdded() to keep this number; without it the bomb would get a second one there.
    announced_ = &new_shape;
    std::printf("transfer %d %d %d\n", frame_, old_id, last_id_);
}

void LevelPrinter::OnExplode(Shape& bomb, int bolts)
{
    if (!muted_)
        std::printf("explode %d %d %d\n", frame_, Id(bomb), bolts);
}

void LevelPrinter::OnStrike(Shape* source, Shape* target)
{
    if (muted_)
        return;
    // IdText() may hand out a number, and the order in which call arguments are evaluated is not
    // fixed. Doing the source first gives it the lower number when both are new.
    const std::string source_text = IdText(source);
    std::printf("strike %d %s %s\n", frame_, source_text.c_str(), IdText(target).c_str());
}

void LevelPrinter::OnResult(bool won, int score, int best, int unlocked)
{
    if (muted_)
        return;
    // Zero stands for nothing unlocked and prints as a dash, so the line keeps its number of
    // fields.
    const std::string unlocked_text = unlocked != 0 ? std::to_string(unlocked) : "-";
    std::printf("result %d %s %d %d %s\n", frame_, won ? "won" : "lost", score, best, unlocked_text.c_str());
}

void LevelPrinter::OnDecoration(const norv::String& image, const norv::math::Vector3<float>& at,
                                const norv::math::Vector3<float>& colour)
{
    if (!muted_)
        std::printf("deco %d %s %g %g %g %g %g %g\n", frame_, text(image).c_str(), at.x, at.y, at.z, colour.x,
                    colour.y, colour.z);
}

void LevelPrinter::OnFishAdded(Fish& fish)
{
    // Fish are counted apart from shapes, so fish 3 and shape 3 are different things.
    if (muted_)
        return;
    // A new fish may take the place of one deleted before it.
    fish_ids_[&fish] = ++last_fish_id_;
    const auto at = fish.GetPosition();
    std::printf("fish %d %d %d %d %g %g\n", frame_, last_fish_id_, fish.GetMode(), fish.MovesRight() ? 1 : -1, at.x,
                at.y);
}

void LevelPrinter::OnFishGone(Fish& fish)
{
    // The entry stays in the map; OnFishAdded() overwrites it if the address comes back.
    if (!muted_)
        std::printf("fish-gone %d %d\n", frame_, fish_ids_[&fish]);
}

void LevelPrinter::OnFishTapped(float x, float y, Fish& fish)
{
    // Shares the keyword of OnTap(), with "fish" where that line has its result.
    if (!muted_)
        std::printf("tap %d %g %g fish %d\n", frame_, x, y, fish_ids_[&fish]);
}

void LevelPrinter::OnTutorial(const norv::String& name)
{
    // The length is passed along, so the text needs no null at its end; printf takes that length
    // as an int, hence the cast.
    if (!muted_)
        std::printf("tutorial %d %.*s\n", frame_, static_cast<int>(name.size()), name.data());
}

void LevelPrinter::OnHintShown(int index, const norv::String& scene)
{
    if (!muted_)
        std::printf("hint %d shown %d %.*s\n", frame_, index, static_cast<int>(scene.size()), scene.data());
}

void LevelPrinter::OnHintHidden(int index)
{
    if (!muted_)
        std::printf("hint %d hidden %d\n", frame_, index);
}

} // namespace quobble_tool
