#include "level_printer.h"

#include <cstdio>

#include "quobble/born_shape.h"
#include "quobble/bottle_shape.h"
#include "quobble/bubble_shape.h"
#include "quobble/frozen_shape.h"
#include "quobble/indestructible_shape.h"
#include "quobble/level.h"
#include "quobble/rock_shape.h"
#include "quobble/stone_shape.h"
#include "quobble/turn_tracker.h"

namespace quobble_tool {

namespace {

// The most derived of the playfield's classes.
const char* class_name(const Shape& shape)
{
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
    return {value.begin(), value.end()};
}

// By the enumerations' order.
const char* const tap_results[] = {"none", "ignored", "refused", "collected"};
const char* const end_causes[] = {"goal", "idle", "mana", "monster"};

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
    const auto [entry, added] = ids_.try_emplace(&shape, last_id_ + 1);
    if (added)
        ++last_id_;
    return entry->second;
}

std::string LevelPrinter::IdText(const Shape* shape)
{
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
    for (const Shape* shape : shapes) {
        const auto& at = shape->GetPixelPosition();
        std::printf("at %d %d %s %d %g %g %d\n", frame_, Id(*shape), class_name(*shape), shape->GetColourIndex(),
                    at.x, at.y, shape->GetChainLength());
    }
}

void LevelPrinter::OnShapeAdded(Shape& shape, const norv::String& from, float speed)
{
    if (muted_)
        return;
    // A new shape may take the place of one deleted before it.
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
        std::printf("die %d %d %s\n", frame_, Id(shape), cause == DeathCause::Outside ? "outside" : "collected");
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
    const int colour = chain.empty() ? -1 : chain.front()->GetColourIndex();
    std::printf("collect %d %s %d %zu %d %d %d\n", frame_, IdText(picked).c_str(), colour, chain.size(), starred,
                points, score);
}

void LevelPrinter::OnManaChanged(float mana)
{
    if (muted_ || mana == last_mana_)
        return;
    last_mana_ = mana;
    std::printf("mana %d %g\n", frame_, mana);
}

void LevelPrinter::OnTurn(TurnTracker& turns, int combo)
{
    if (muted_)
        return;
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
    if (!muted_)
        std::printf("end %d %s %s\n", frame_, won ? "won" : "lost", end_causes[static_cast<int>(cause)]);
}

void LevelPrinter::OnBonus(Shape& monster, int score)
{
    if (!muted_)
        std::printf("bonus %d %d %d\n", frame_, Id(monster), score);
}

void LevelPrinter::OnResult(bool won, int score, int best, int unlocked)
{
    if (muted_)
        return;
    const std::string unlocked_text = unlocked != 0 ? std::to_string(unlocked) : "-";
    std::printf("result %d %s %d %d %s\n", frame_, won ? "won" : "lost", score, best, unlocked_text.c_str());
}

} // namespace quobble_tool
