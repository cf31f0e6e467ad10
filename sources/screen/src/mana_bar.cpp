/*
 * Shows the level's mana and the player's stock of points, and pours the one from the other. A
 * change of mana comes in through OnManaChanged, which counts the display towards the new value
 * and switches the danger look on or off. Pour works the other way: it takes points from the
 * player and adds mana to the current level. The number on display, shown_mana_, trails behind the
 * real mana while a count runs, whereas danger_ follows the real value at once.
 */
#include "quobble/screen/mana_bar.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <utility>

#include "quobble/kit/animation_player.h"
#include "quobble/kit/delay_animation.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/quartic_in_out_easing.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/level.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/hud_node.h"
#include "quobble/screen/number_animation.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;
using norv::lib3d::node::Text;
using Vector3 = norv::math::Vector3<float>;

const char mana_bar_where[] = "ManaBar::ManaBar";
const char* const PointsAnimation = "ManaPoints Animation";
constexpr float FullMana = 100;
constexpr float ManaCountTime = 0.5f;
constexpr float PointsCountTime = 0.4f;
// The turned "8" is stretched to read as an infinity sign.
constexpr float EndlessHeight = 1.35f;
// A collected bottle flies to the bar's bottle, in front of the HUD.
constexpr float FlightTime = 1.0f;
constexpr float FlightDepth = 2.5f;

int CurrentPoints()
{
    return PlayerManager::Instance().GetCurrentPlayer().GetPoints();
}

// Does not end by itself, so LeaveDanger has to remove it by the same node and name it was added
// with.
std::unique_ptr<KeyframeAnimation> Looping(Node* node, const char* name)
{
    auto animation = std::make_unique<KeyframeAnimation>(node, norv::String(name));
    animation->SetLoop(true);
    return animation;
}

} // namespace

ManaBar::ManaBar(const LevelParameters& parameters, Node* root)
    : bar_(&RequireHudNode<Sprite>(root, "ManaBar", mana_bar_where))
{
    // A level without energy, or with less, has no mana for the bar.
    if (parameters.level_energy <= 0) {
        bar_->set_visible(false);
        // The nodes below stay unset in such a level, which is why the other methods test slider_
        // or shown_ first.
        return;
    }
    shown_ = true;
    slider_ = &RequireHudNode<Sprite>(root, "ManaBarSlider", mana_bar_where);
    bottle_ = &RequireHudNode<Sprite>(root, "ManaBarBottle", mana_bar_where);
    mana_label_ = &RequireHudNode<Text>(root, "ManaLabel", mana_bar_where);
    points_bar_ = &RequireHudNode<Sprite>(root, "ManaPointsBar", mana_bar_where);
    points_label_ = &RequireHudNode<Text>(root, "ManaPointsLabel", mana_bar_where);
    RefreshPoints();
}

void ManaBar::OnManaChanged(const float& mana)
{
    if (slider_ == nullptr || mana == shown_mana_)
        return;
    // The display stops at 100, or the slider would be stretched beyond the bar: mana of 130 shows
    // as 100.
    const float shown = std::min(mana, FullMana);
    // Judged by the new value, not by the one being counted, so the warning does not wait for the
    // half second of the count. The danger_ flag lets each switch run once, not on every change.
    if (shown <= DangerMana && !danger_)
        EnterDanger();
    else if (shown > DangerMana && danger_)
        LeaveDanger();

    auto count = std::make_unique<NumberAnimation<float>>(shown_mana_, shown, ManaCountTime,
                                                          [this](float& value) { SetShownMana(value); });
    const void* target = count->GetTarget();
    AnimationPlayer& player = AnimationPlayer::Instance();
    player.Add(target, std::move(count), norv::Atom("NumberAnimation"));
    // Only a loss flashes the slider; shown_mana_ is the value the count sets out from.
    if (shown < shown_mana_)
        player.Add(slider_, std::make_unique<KeyframeAnimation>(slider_, norv::String("game/mana_highlight.anim")),
                   norv::Atom("Highlight"));
}

void ManaBar::EnterDanger()
{
    // The bar can be told of mana while there is no current level, and then only the display and
    // the music change.
    if (Level* level = Level::Current())
        level->OnManaDanger();
    GameSound::Instance().PlayDangerTheme();
    AnimationPlayer& player = AnimationPlayer::Instance();
    slider_->set_frame(norv::Atom("mana_fill_danger"));
    player.Add(slider_, Looping(slider_, "game/mana_danger.anim"), norv::Atom("DangerAnimation"));
    mana_label_->change_attribute(norv::Atom("Color"), Vector3{1.0f, 0.3f, 0.3f});
    player.Add(mana_label_, Looping(mana_label_, "game/mana_label_danger.anim"), norv::Atom("LabelDangerAnimation"));
    danger_ = true;
}

// Undoes EnterDanger step by step. The loops are removed first, as they would go on writing to the
// nodes, and they stop at any point of their cycle, so transparency and the label's scale are put
// back by hand.
void ManaBar::LeaveDanger()
{
    if (Level* level = Level::Current())
        level->OnManaNotDanger();
    GameSound::Instance().PlayMainTheme();
    AnimationPlayer& player = AnimationPlayer::Instance();
    player.Remove(norv::Atom("LabelDangerAnimation"), mana_label_);
    mana_label_->change_attribute(norv::Atom("Color"), Vector3{1, 1, 1});
    mana_label_->change_attribute(norv::Atom("Transparency"), 0.0);
    mana_label_->set_scale({1, 1, 1});
    player.Remove(norv::Atom("DangerAnimation"), slider_);
    slider_->set_frame(norv::Atom("mana_fill"));
    slider_->set_transparency(0);
    danger_ = false;
}

void ManaBar::SetShownMana(float mana)
{
    shown_mana_ = mana;
    // The number is cut to a whole one while the slider keeps the fraction: 42.9 reads 42/100 at a
    // width of 0.429.
    mana_label_->set_text(norv::String().append_int(static_cast<int>(mana)) += "/100", false);
    slider_->set_scale({mana / FullMana, 1, 1});
}

void ManaBar::ShowPoints(const int& points)
{
    if (slider_ == nullptr)
        return;
    // From EndlessPoints up the stock counts as endless and is drawn as an "8" turned by a
    // quarter. Rotation and scale are written in the ordinary case too, since the label may have
    // shown the sign before.
    const bool endless = points >= EndlessPoints;
    points_label_->set_rotation({0, 0, endless ? std::numbers::pi_v<float> / 2 : 0.0f});
    points_label_->set_scale({1, endless ? EndlessHeight : 1.0f, 1});
    points_label_->set_text(endless ? norv::String("8") : norv::String().append_int(points), false);
    // Measured after the text is set. The width is divided by the screen scale, so the plate fits
    // at any size: a text 50 wide at scale 1, or 100 wide at scale 2, gives 50 / 25 + 0.5 = 2.5.
    const float width = points_label_->get_text_width(points_label_->get_text());
    points_bar_->set_scale({width / (25 * Sizes::Instance().GetScale()) + 0.5f, 1, 1});
}

void ManaBar::RefreshPoints()
{
    // A count still running would write its own numbers over the fresh ones.
    AnimationPlayer::Instance().RemoveAll(norv::Atom(PointsAnimation));
    ShowPoints(CurrentPoints());
}

// Expects an amount no larger than the player's points. With 40 points and an amount of 15 the
// player has 25 at once, while the label takes 0.4 seconds to count down. An endless stock loses
// nothing, but the level gets its mana all the same.
void ManaBar::Pour(int amount)
{
    const int points = CurrentPoints();
    if (points < EndlessPoints) {
        auto count = std::make_unique<NumberAnimation<int>>(points, points - amount, PointsCountTime,
                                                            [this](int& value) { ShowPoints(value); });
        const void* target = count->GetTarget();
        AnimationPlayer::Instance().Add(target, std::move(count), norv::Atom(PointsAnimation));
        PlayerManager::Instance().GetCurrentPlayer().SetPoints(points - amount);
    }
    if (Level* level = Level::Current())
        level->AddMana(static_cast<float>(amount));
}

void ManaBar::OnBottleCollected(Node* bottle)
{
    if (!shown_ || bottle == nullptr)
        return;
    Node* copy = bottle->clone();
    bar_->add_child(copy, false);
    copy->set_ignore_parent(false);
    // The copy has a new parent, so it is put back where the collected bottle stands. Its local
    // position, read below as the start of the flight, is then in the bar's coordinates, like the
    // target.
    copy->set_world_position(bottle->get_world_position());
    copy->set_world_z(FlightDepth);

    const float scale = Sizes::Instance().GetScale();
    auto flight = std::make_unique<MoveAnimation>(copy, FlightTime, copy->get_position(),
                                                  Vector3{140 * scale, -35 * scale, -0.1f});
    flight->SetEasing(std::make_unique<QuarticInOutEasing>());
    AnimationPlayer& player = AnimationPlayer::Instance();
    player.Add(copy,
               std::make_unique<SequenceAnimation>(
                   std::move(flight),
                   std::make_unique<KeyframeAnimation>(copy, norv::String("monsters/monster_highlight.anim")),
                   std::make_unique<FadeAnimation>(copy, 0.5f, FadeAnimation::FadeOut)),
               norv::Atom("move"));
    // The delay equals the flight time, so the bar's bottle reacts just as the copy arrives.
    player.Add(bottle_,
               std::make_unique<SequenceAnimation>(
                   std::make_unique<DelayAnimation>(FlightTime),
                   std::make_unique<KeyframeAnimation>(bottle_, norv::String("game/bottle.anim"))),
               norv::Atom("bottle"));
}
