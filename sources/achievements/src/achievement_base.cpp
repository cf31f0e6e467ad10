/*
 * Unlocking marks an achievement as achieved with a sound, then goes through the current player's
 * collection to show the popup and report the name. The hooks for extra save data are defaults
 * that store nothing.
 */
#include "quobble/achievements/achievement_base.h"

#include "quobble/achievements/achievement_collection.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/game_sound.h"

namespace {

const int unlock_effect = 1;

} // namespace

void AchievementBase::Unlock()
{
    GameSound::Play(unlock_effect);
    achieved_ = true;
    AchievementCollection* const current = AchievementCollection::Current();
    if (current == nullptr)
        return;
    // A profile that is not current has no popup parent while a level runs.
    if (popup_parent_ != nullptr && current->GetStackView() != nullptr)
        current->GetStackView()->Push(CreatePopup());
    // Another collection can hold an achievement of the same name, so identity is compared: only
    // the current player's own object is reported.
    if (current->Find(name_) != this)
        return;
    if (const auto& report = GameEvents::Get().achievement_unlocked)
        report(std::string(name_.data(), name_.size()));
}

bool AchievementBase::LoadExtra(ByteStream&)
{
    return true;
}

void AchievementBase::SaveExtra(ByteStream&) const
{
}
