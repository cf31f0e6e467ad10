/*
 * Turns the release of the left mouse button into a move in the game. The pointer is converted to
 * field pixels, then Tap decides in turn between an active tutorial hint, a fish, a refused chain,
 * an exploding bomb and a plain collection. A collection ends the turn here, while a bomb leaves
 * that to its lightning.
 */
#include "norv/input/event.h"
#include "norv/input/manager.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/bomb_shape.h"
#include "quobble/play/level.h"
#include "quobble/play/shape.h"

namespace {

const char mouse[] = "Mouse";

// Field pixels, y up, of the mouse axes (-1 to 1, y down).
norv::math::Vector2<float> pointer_point()
{
    const Sizes& sizes = Sizes::Instance();
    const Sizes::WindowSize window = Sizes::GetWindowSize();
    float width = sizes.GetGameFieldWidth();
    float height = sizes.GetGameFieldHeight();
    float offset = 0;
    // Without a window size the game field itself is the measure and no offset applies.
    if (window.width > 0) {
        width = static_cast<float>(window.width);
        height = static_cast<float>(window.height);
        offset = sizes.GetFieldOffsetX(window.width);
    }
    const auto x = static_cast<float>(norv::input::Manager::get_control_value(mouse, "Axis_X"));
    const auto y = static_cast<float>(norv::input::Manager::get_control_value(mouse, "Axis_Y"));
    // With a width of 800 and an offset of 100, the centre x = 0 gives 1 * 400 - 100 = 300; y =
    // -1, the upper edge, gives the full height.
    return {(x + 1) * width * 0.5f - offset, (1 - y) * height * 0.5f};
}

// The first bomb of the chain, in chain order.
Shape* first_bomb(const std::vector<Shape*>& chain)
{
    for (Shape* member : chain) {
        if (member->IsKind(Shape::BombKind))
            return member;
    }
    return nullptr;
}

} // namespace

void Level::on_event(norv::input::Event& event)
{
    if (event.device != mouse || !running_)
        return;
    // A release a control over the field has taken is no tap.
    if (event.control != "Left Button" || event.kind != 0 || event.handled)
        return;
    const norv::math::Vector2<float> point = pointer_point();
    Tap(point.x, point.y);
}

void Level::Tap(float x, float y)
{
    // A hint that blocks the game swallows the tap, which then only lets the tutorial check its
    // conditions.
    if (tutorial_ != nullptr && tutorial_->IsHintShown() && tutorial_->HintDisablesGameActions()) {
        tutorial_->CheckConditions(turns_);
        return;
    }
    auto* shape = dynamic_cast<Shape*>(world_->PickNode({x, y}));
    // Null also when the picked node is not a Shape; a fish gets its chance only then, so shapes
    // take precedence.
    if (shape == nullptr) {
        TapFish(x, y);
        return;
    }
    if (!shape->IsKind(Shape::CharacterKind)) {
        events_->OnTap(x, y, LevelEvents::TapResult::Ignored, shape);
        return;
    }
    // A local copy, so the list of members stays whole while they die.
    const std::vector<Shape*> chain = shape->GetChain();
    if (static_cast<int>(chain.size()) < parameters_.minimum_chain_length) {
        events_->OnTap(x, y, LevelEvents::TapResult::Refused, shape);
        for (Shape* member : chain)
            member->Shake(true);
        PlayEffect(GameSound::RemoveFailed);
        return;
    }
    // The first bomb of the chain explodes; its lightning collects the chain
    // and ends the turn.
    auto* bomb = static_cast<BombShape*>(first_bomb(chain));
    events_->OnTap(x, y, bomb != nullptr ? LevelEvents::TapResult::Bomb : LevelEvents::TapResult::Collected, shape);
    // Set before the chain is collected or the bomb explodes, since MakeBomb measures its
    // distances from this point.
    turns_.GetCurrent().press_position = shape->GetPixelPosition();
    if (bomb != nullptr) {
        bomb->Explode(turns_);
        PlayEffect(GameSound::LightningStrike);
        return;
    }
    CollectChain(chain, shape);
    // Checked after the collection and before EndTurn, while the turn just played is still the
    // current one; a turn that collected monsters costs no tap mana.
    if (turns_.GetCurrent().monsters_collected == 0)
        SpendTapMana();
    turns_.EndTurn();
}
