#include "norv/input/event.h"
#include "norv/input/manager.h"
#include "quobble/level.h"
#include "quobble/quobble_application.h"
#include "quobble/shape.h"
#include "quobble/sizes.h"
#include "quobble/sound_manager.h"

namespace {

const char mouse[] = "Mouse";

// Field pixels, y up, of the mouse axes (-1 to 1, y down).
norv::math::Vector2<float> pointer_point()
{
    const Sizes& sizes = Sizes::Instance();
    const QuobbleApplication* application = QuobbleApplication::Get();
    float width = sizes.GetGameFieldWidth();
    float height = sizes.GetGameFieldHeight();
    float offset = 0;
    if (application != nullptr && application->GetWindowWidth() > 0) {
        width = static_cast<float>(application->GetWindowWidth());
        height = static_cast<float>(application->GetWindowHeight());
        offset = sizes.GetFieldOffsetX(application->GetWindowWidth());
    }
    const auto x = static_cast<float>(norv::input::Manager::get_control_value(mouse, "Axis_X"));
    const auto y = static_cast<float>(norv::input::Manager::get_control_value(mouse, "Axis_Y"));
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
    if (tutorial_ != nullptr && tutorial_->IsHintShown() && tutorial_->HintDisablesGameActions()) {
        tutorial_->CheckConditions(turns_);
        return;
    }
    auto* shape = dynamic_cast<Shape*>(world_->PickNode({x, y}));
    if (shape == nullptr) {
        events_->OnTap(x, y, LevelEvents::TapResult::None, nullptr);
        TapFish(x, y);
        return;
    }
    if (!shape->IsKind(Shape::CharacterKind)) {
        events_->OnTap(x, y, LevelEvents::TapResult::Ignored, shape);
        return;
    }
    const std::vector<Shape*> chain = shape->GetChain();
    if (static_cast<int>(chain.size()) < parameters_.minimum_chain_length) {
        events_->OnTap(x, y, LevelEvents::TapResult::Refused, shape);
        for (Shape* member : chain)
            member->Shake(true);
        PlayEffect(SoundManager::RemoveFailed);
        return;
    }
    events_->OnTap(x, y, LevelEvents::TapResult::Collected, shape);
    turns_.GetCurrent().press_position = shape->GetPixelPosition();
    // No shape is a bomb until the field has bombs; then the first one in the
    // chain blasts it and the lightning ends the turn.
    if (first_bomb(chain) != nullptr) {
        PlayEffect(SoundManager::LightningStrike);
        return;
    }
    CollectChain(chain, shape);
    if (turns_.GetCurrent().monsters_collected == 0)
        SpendTapMana();
    turns_.EndTurn();
}

void Level::TapFish(float, float)
{
    // No fish swim in this field yet, so a tap on empty space changes nothing.
}
