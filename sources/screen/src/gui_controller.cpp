/*
 * Is the HUD of a level: it counts the score up, lets labels rise from the field, and passes mana,
 * bottles and monsters on to the two bars it owns. Each rising label is a copy of a template node,
 * placed through labels_ and then handed to the animation player, so several can be on screen
 * together. The controller enters itself in the instance registry as the current LevelHud, and
 * Current relies on that entry being a GUIController.
 */
#include "quobble/screen/gui_controller.h"

#include <algorithm>
#include <utility>

#include "norv/core/string_table.h"
#include "norv/lib3d/node/text_layout_params.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/format_number.h"
#include "quobble/kit/instance_registry.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/parallel_animation.h"
#include "quobble/kit/scale_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/sine_out_easing.h"
#include "quobble/play/shape.h"
#include "quobble/screen/hud_node.h"
#include "quobble/screen/mana_bar.h"
#include "quobble/screen/monsters_bar.h"
#include "quobble/screen/number_animation.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Text;
using norv::lib3d::node::TextLayoutParams;
using Vector3 = norv::math::Vector3<float>;

const char gui_controller_where[] = "GUIController::GUIController";
// The labels rise from the field in front of it.
constexpr float LabelDepth = 1.0f;
constexpr float ScoreCountTime = 0.5f;

// A visible copy of the template beside it.
Text& Popup(Text& label_template)
{
    // The template is left as it is, so text, scale and alignment set on one label do not carry
    // over to the next.
    Node* copy = label_template.duplicate();
    copy->set_visible(true);
    return static_cast<Text&>(*copy);
}

// A chain's label grows with its points, up to a cap.
float PointsScale(int points)
{
    // Below 150 points the scale grows fast, from there on slowly: 100 points give 0.9, 150 give
    // 1.075, and the cap of 2.3 is reached at 2600.
    const float scale = points < 150 ? static_cast<float>(points) / 500 + 0.7f : static_cast<float>(points) / 2000 + 1.0f;
    return std::min(scale, 2.3f);
}

// The points and "Lightning!" labels rise by this much, the combo's by more.
constexpr float ScoreRise = 20;
constexpr float ComboRise = 80;

// After rising, the label swells to the scale and fades out.
std::unique_ptr<BaseAnimation> SwellAndFade(Text& label, float time, const Vector3& scale)
{
    auto swell = std::make_unique<ParallelAnimation>(&label);
    swell->Add(std::make_unique<ScaleAnimation>(&label, time, label.get_scale(), scale));
    swell->Add(std::make_unique<FadeAnimation>(&label, time, FadeAnimation::FadeOut));
    return swell;
}

// Rises for the time, then leaves as told; the label is deleted at the end.
std::unique_ptr<BaseAnimation> RiseAndLeave(Text& label, float time, std::unique_ptr<BaseAnimation> leave)
{
    // The outer animation holds one child, the rise followed by the leave. The label is deleted
    // with the end of the whole, so the leaving part can still use it.
    auto show = std::make_unique<ParallelAnimation>(&label, true);
    show->Add(
        std::make_unique<SequenceAnimation>(MoveAnimation::MoveBy(&label, {0, ScoreRise, 0}, time), std::move(leave)));
    return show;
}

} // namespace

// Keeps the address of the parameters, so they have to outlive the controller.
GUIController::GUIController(Node* root, const LevelParameters& parameters)
    : root_(root), mana_bar_(std::make_unique<ManaBar>(parameters, root)),
      monsters_bar_(std::make_unique<MonstersBar>(root, parameters)), parameters_(&parameters)
{
    win_label_ = FindHudNode<Node>(root, "WinLabel");
    lose_label_ = FindHudNode<Node>(root, "LoseLabel");
    shuffle_label_ = FindHudNode<Node>(root, "ShuffleLabel");
    // A scene may lack this label, which is why ClearLog tests it. The labels found with
    // RequireHudNode are used without a test.
    log_label_ = FindHudNode<Text>(root, "LogLabel");
    score_label_ = &RequireHudNode<Text>(root, "score_label", gui_controller_where);
    added_score_ = &RequireHudNode<Text>(root, "added_score", gui_controller_where);
    bonus_label_ = &RequireHudNode<Text>(root, "BonusLabel", gui_controller_where);
    // Last, so a failed construction leaves no current controller behind.
    InstanceRegistry::Slot(InstanceRegistry::TypeId<LevelHud>()) = static_cast<LevelHud*>(this);
}

GUIController::~GUIController()
{
    void*& current = InstanceRegistry::Slot(InstanceRegistry::TypeId<LevelHud>());
    // A newer HUD may have registered before this one goes, and its entry must stay.
    if (current == static_cast<LevelHud*>(this))
        current = nullptr;
}

GUIController* GUIController::Current()
{
    return static_cast<GUIController*>(LevelHud::Current());
}

// Counts from the number on the label, not from the last score reported. If the label has reached
// 140 on its way to 200 when 260 comes in, the new count runs from 140 to 260.
void GUIController::OnScoreChanged(int score)
{
    auto count = std::make_unique<NumberAnimation<int>>(
        shown_score_, score, ScoreCountTime, [this](int& value) { SetShownScore(value); },
        [this](int& value) { SetShownScore(value); });
    count->SetEasing(std::make_unique<SineOutEasing>());
    // Read before the call below, because the order in which arguments are evaluated is not fixed
    // and count may already be moved from.
    const void* target = count->GetTarget();
    AnimationPlayer::Instance().Add(target, std::move(count), norv::Atom("NumberAnimation"));
}

void GUIController::SetShownScore(int& score)
{
    if (score == shown_score_)
        return;
    shown_score_ = score;
    score_label_->set_text(FormatNumber(score), false);
}

void GUIController::OnManaChanged(float mana)
{
    mana_bar_->OnManaChanged(mana);
}

void GUIController::ShowScore(const std::vector<Shape*>& chain, int points)
{
    Text& label = Popup(*added_score_);
    label.set_text(norv::String("+").append_int(points), false);
    const float scale = PointsScale(points);
    label.set_scale({scale, scale, scale});
    norv::math::Vector2<float> sum{0, 0};
    for (const Shape* shape : chain)
        sum = sum + shape->GetPixelPosition();
    // The label goes to the middle of the chain: shapes at (100, 40), (200, 40) and (300, 100)
    // give (200, 60). An empty chain divides by 1 and gives (0, 0).
    const float count = chain.empty() ? 1.0f : static_cast<float>(chain.size());
    // Asked for once text and scale are set, as the label's size is final by then.
    const auto at = labels_.Place(label, {sum.x / count, sum.y / count}, ScoreRise);
    label.set_position({at.x, at.y, LabelDepth});

    // The swell has its own formula, without the cap: 100 points go from 0.9 to 1.4, and 1000
    // points from 1.5 to 5. Rise and swell together take one second.
    const float grown = static_cast<float>(points) / 250 + 1.0f;
    AnimationPlayer::Instance().Add(&label, RiseAndLeave(label, 0.8f, SwellAndFade(label, 0.2f, {grown, grown, grown})),
                                    norv::Atom("ScoreAnimation"));
}

void GUIController::ShowBonusText(const norv::math::Vector2<float>& position, const norv::WString& text)
{
    Text& label = Popup(*bonus_label_);
    label.set_text(text, false);
    label.set_max_width(400);
    label.set_scale({0.6f, 0.6f, 1.0f});
    label.set_alignment(TextLayoutParams::CENTER);
    const auto at = labels_.Place(label, position, ScoreRise);
    label.set_position({at.x, at.y, LabelDepth});

    // Words take longer to read than a number, so this label rises for 1.5 seconds instead of 0.8.
    AnimationPlayer::Instance().Add(&label, RiseAndLeave(label, 1.5f, SwellAndFade(label, 0.4f, {0.8f, 0.8f, 1.0f})),
                                    norv::Atom("ScoreAnimation"));
}

void GUIController::ShowCombo(const norv::math::Vector2<float>& position, int combo)
{
    Text& label = Popup(*bonus_label_);
    label.set_alignment(TextLayoutParams::CENTER);
    norv::WString text = norv::strings::get("combo");
    text.append(norv::String(" x").append_int(combo));
    label.set_text(text, false);
    // Place and Climb are given the same rise, so the spot is chosen for the way the label will
    // really go.
    const auto at = labels_.Place(label, position, ComboRise);
    label.set_world_position({at.x, at.y, LabelDepth});
    AnimationPlayer::Instance().Add(&label, RisingLabels::Climb(label, ComboRise), norv::Atom("ComboAnimation"));
}

// Lets callers outside the HUD place their labels through the same labels_ as the HUD's own.
norv::math::Vector2<float> GUIController::PlaceLabel(Text& label, const norv::math::Vector2<float>& at, float rise)
{
    return labels_.Place(label, at, rise);
}

void GUIController::ClearLog()
{
    if (log_label_ != nullptr)
        log_label_->set_text(norv::WString(), false);
}

bool GUIController::IsMonstersBarEnabled() const
{
    return monsters_bar_->IsEnabled();
}

int GUIController::GetCollectedMonsters() const
{
    return monsters_bar_->GetCollected();
}

// Refers to the monsters bar's own list, so it is valid only as long as this controller.
const std::vector<int>& GUIController::GetCollectedColours() const
{
    return monsters_bar_->GetCollectedColours();
}

void GUIController::OnMonsterCollected(Shape& monster)
{
    monsters_bar_->OnMonsterCollected(monster);
}

// The bar object exists in every level, but is shown only in those with energy; GameScreen asks
// this before it uses the bar.
bool GUIController::HasManaBar() const
{
    return mana_bar_->IsShown();
}

void GUIController::OnBottleCollected(Node* bottle)
{
    mana_bar_->OnBottleCollected(bottle);
}
