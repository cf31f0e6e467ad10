/*
 * Turns a chain of shapes into its outcome: deaths, mana, points and sometimes a new starred
 * monster. CollectChain drives this, with the picked shape when the player taps and with null when
 * the win's clean-up collects. Gains and tap costs both go through AddMana, which caps the sum and
 * ends the game once nothing is left. The two danger handlers open or close the mana tutorial as
 * the level of mana crosses its warning edge.
 */
#include <algorithm>

#include "quobble/kit/game_sound.h"
#include "quobble/play/born_shape.h"
#include "quobble/play/level.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/player_manager.h"

namespace {

// Mana a collected starred monster gives on top of its own bonus.
constexpr float starred_mana = 10;
constexpr int starred_points = 200;

// Points per member by the chain's length.
int member_rate(int members)
{
    // The rate applies to the whole chain, not just to the members past the step: 4 pay 4 * 25 =
    // 100, 5 pay 5 * 50 = 250, 10 pay 10 * 75 = 750.
    if (members < 5)
        return 25;
    return members < 10 ? 50 : 75;
}

} // namespace

void Level::CollectChain(const std::vector<Shape*>& chain, Shape* picked)
{
    // A chain that already holds a starred monster pays for it and bears no new one.
    const std::vector<Shape*> starred = StarredMembers(chain);
    if (starred.empty()) {
        const auto counting = std::count_if(chain.begin(), chain.end(),
                                            [](const Shape* member) { return member->CountsInChain(); });
        if (counting >= parameters_.born_threshold && !IsStarGoalReached()) {
            BearMonster(picked, chain);
            turns_.GetCurrent().monsters_born += 1;
        }
    }
    if (picked == nullptr)
        PlayEffect(GameSound::GroupRemoved);
    services_.achievements->OnChainCollected(chain);

    float gain = 0;
    for (Shape* member : chain) {
        auto* character = dynamic_cast<Character*>(member);
        // IsKind also accepts starred monsters here; the exact GetKind below tells them apart.
        if (character == nullptr || !member->IsKind(Shape::CharacterKind))
            continue;
        character->Die(turns_);
        gain += character->GetManaBonus();
        if (member->GetKind() == Shape::BornKind)
            gain += starred_mana;
    }
    AddMana(gain);

    // Scored after the Die calls, which are handed turns_, because ScoreChain reads the current
    // turn's monsters_collected.
    const int points = ScoreChain(chain);
    AddScore(points);
    hud_->ShowScore(chain, points);
    events_->OnCollect(picked, chain, static_cast<int>(starred.size()), points, GetScore());
}

int Level::ScoreChain(const std::vector<Shape*>& chain) const
{
    const auto members = static_cast<int>(chain.size());
    // The win's clean-up pays for the members alone.
    const int starred = finished_ ? 0 : static_cast<int>(StarredMembers(chain).size());
    const int base = members * member_rate(members) + starred_points * starred;
    // Six members with one starred give 6 * 50 + 200 = 500; a CollectedRun of 3 makes that 1500.
    if (starred > 0 && turns_.GetCurrent().monsters_collected > 0)
        return base * turns_.CollectedRun();
    return base;
}

std::vector<Shape*> Level::StarredMembers(const std::vector<Shape*>& chain) const
{
    std::vector<Shape*> starred;
    std::copy_if(chain.begin(), chain.end(), std::back_inserter(starred),
                 [](const Shape* member) { return member->GetKind() == Shape::BornKind; });
    return starred;
}

void Level::BearMonster(Shape* picked, const std::vector<Shape*>& chain)
{
    Shape* source = picked;
    // With no picked shape, the chain's front lends its colour and place.
    if (source == nullptr) {
        if (chain.empty() || !chain.front()->IsKind(Shape::CharacterKind))
            return;
        source = chain.front();
    }
    auto* monster = new BornShape(world_.get(), norv::Atom(), source->GetColourIndex());
    monster->SetPosition(source->GetPixelPosition());
    monster->SetRootNode(root_);
    monster->SyncToSceneNode();
    AddShape(monster, "born");
    for (Shape* member : chain)
        member->SetMergeTarget(monster->GetPicture(), {0, 0, 0});
}

void Level::AddMana(float delta)
{
    if (!HasMana())
        return;
    if (delta < 0 && HasEndlessMana())
        return;
    // With 5 left, a cost of 8 gives -3, so mana is set to 0 and the game ends; a sum of exactly 0
    // ends it too.
    const float sum = GetMana() + delta;
    if (sum > 0) {
        SetMana(std::min(sum, FullMana));
        return;
    }
    SetMana(0);
    GameOver(LevelEvents::EndCause::Mana);
}

void Level::SpendTapMana()
{
    const Balance& balance = Balance::Instance();
    // The zone is judged on the mana held before this tap is paid for.
    const bool red_zone = HasMana() && GetMana() <= RedZoneMana;
    AddMana(-static_cast<float>(red_zone ? balance.GetManaPerMonsterTapInRedZone() : balance.GetManaPerMonsterTap()));
}

void Level::OnManaDanger()
{
    if (tutorial_ != nullptr && !tutorial_->IsFinished()) {
        // A running mana tutorial stays as it is; any other is closed, even if the hint count
        // below then stops a new one.
        if (tutorial_->IsManaDanger())
            return;
        if (tutorial_->IsHintShown())
            tutorial_->HideHint();
        tutorial_->MarkFinished();
    }
    Player& player = PlayerManager::Instance().GetCurrentPlayer();
    if (player.GetManaDangerHints() > 0)
        return;
    tutorial_ = services_.load_tutorial ? services_.load_tutorial(*this, "mana_danger", root_) : nullptr;
    if (tutorial_ != nullptr)
        tutorial_->SetManaDanger(true);
    player.SetManaDangerHints(player.GetManaDangerHints() + 1);
}

void Level::OnManaNotDanger()
{
    if (tutorial_ == nullptr)
        return;
    if (tutorial_->IsManaDanger()) {
        if (tutorial_->IsHintShown())
            tutorial_->HideHint();
        tutorial_->MarkFinished();
    }
    tutorial_->OnEvent("ManaNotDanger");
}
