/*
 * Builds the timed sequence that plays once a level is won or lost, and reports the result when it
 * has run out. A win shows its label, pays a bonus for each live starred monster, then collects
 * the remaining chains one step at a time; a loss shows only its label between two pauses. The
 * steps hold the level and look up their monsters when they start, not when the sequence is built,
 * so shapes that die in between leave no stale pointers behind.
 */
#include "quobble/play/level_end_animation.h"

#include "norv/core/atom.h"
#include "norv/lib3d/node/text.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/delay_animation.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/play/level.h"
#include "quobble/play/level_hud.h"
#include "quobble/play/rising_labels.h"
#include "quobble/play/shape.h"

namespace {

const char* const LabelAnimation = "game/level_end.anim";
constexpr float BonusRise = 70;

bool IsLiveStarred(const Shape* shape)
{
    return shape->IsKind(Shape::BornKind) && !shape->IsDying();
}

norv::lib3d::node::Node* FindLabel(const Level& level, const char* name)
{
    norv::lib3d::node::Node* root = level.GetRoot();
    return root != nullptr ? root->find_node(norv::Atom(name), true) : nullptr;
}

// The win or lose label: shown when its turn comes, gone with its animation.
class LabelStep : public KeyframeAnimation {
public:
    explicit LabelStep(norv::lib3d::node::Node* label) : KeyframeAnimation(label, LabelAnimation, true) {}

    void Start() override
    {
        // The label becomes visible here rather than at construction, because the sequence is
        // built before the opening pause has passed.
        if (norv::lib3d::node::Node* label = GetNode())
            label->set_visible(true);
        KeyframeAnimation::Start();
    }
};

// Pays for the k-th starred monster on the field with a label rising from it.
class BonusStep : public BaseAnimation {
public:
    BonusStep(Level& level, int index)
        : BaseAnimation(LevelEndAnimation::BonusStepTime), level_(level), index_(index)
    {
    }

    // The step moves no node, so it names itself as target and does its work in Start; its
    // duration only spaces it from the next step.
    const void* GetTarget() const override { return this; }
    void Apply(float) override {}

    void Start() override
    {
        norv::lib3d::node::Node* label = FindLabel(level_, "BonusLabel");
        Shape* monster = FindMonster();
        // Without the label node or the monster the step pays nothing: points and event are
        // skipped as well.
        if (label == nullptr || monster == nullptr)
            return;
        // A copy rises, so the template keeps its own text and place for the next bonus step.
        norv::lib3d::node::Node* bonus = label->duplicate();
        bonus->set_visible(true);
        auto* text = dynamic_cast<norv::lib3d::node::Text*>(bonus);
        const norv::math::Vector2<float>& at = monster->GetPixelPosition();
        bonus->set_position({at.x, at.y, 1});
        if (text != nullptr) {
            norv::WString shown = text->get_text();
            shown.append(norv::String().append_int(LevelEndAnimation::StarredBonus));
            text->set_text(shown, false);
            // The HUD may shift the label from the monster's position, given how far it will rise;
            // without a HUD it stays right at the monster.
            if (LevelHud* hud = LevelHud::Current()) {
                const norv::math::Vector2<float> placed = hud->PlaceLabel(*text, at, BonusRise);
                bonus->set_position({placed.x, placed.y, 1});
            }
        }
        level_.AddScore(LevelEndAnimation::StarredBonus);
        level_.GetEvents().OnBonus(*monster, level_.GetScore());
        AnimationPlayer::Instance().Add(bonus, RisingLabels::Climb(*bonus, BonusRise), norv::Atom("BonusAnimation"));
    }

private:
    Shape* FindMonster() const
    {
        int index = 0;
        for (Shape* shape : level_.GetShapes()) {
            // The && keeps the count to live starred monsters: with a dying starred, a starred, a
            // plain and a starred shape in the list, index 1 finds the last.
            if (IsLiveStarred(shape) && index++ == index_)
                return shape;
        }
        return nullptr;
    }

    Level& level_;
    int index_;
};

// Collects the chain of the topmost monster left; nothing once none is.
class CollectStep : public BaseAnimation {
public:
    explicit CollectStep(Level& level) : BaseAnimation(LevelEndAnimation::CollectStepTime), level_(level) {}

    const void* GetTarget() const override { return this; }
    void Apply(float) override {}

    void Start() override
    {
        Shape* top = nullptr;
        for (Shape* shape : level_.GetShapes()) {
            // Field y grows upwards, so the largest y is the topmost; of equals the first stays.
            if (shape->IsKind(Shape::CharacterKind) && !shape->IsDying() &&
                (top == nullptr || shape->GetPixelPosition().y > top->GetPixelPosition().y))
                top = shape;
        }
        if (top != nullptr)
            level_.CollectChain(top->GetChain(), nullptr);
    }

private:
    Level& level_;
};

} // namespace

LevelEndAnimation::LevelEndAnimation(Level& level) : level_(level) {}

std::unique_ptr<LevelEndAnimation> LevelEndAnimation::Won(Level& level)
{
    std::unique_ptr<LevelEndAnimation> sequence(new LevelEndAnimation(level));
    sequence->Append(std::make_unique<DelayAnimation>(PauseTime));
    if (norv::lib3d::node::Node* label = FindLabel(level, "WinLabel"))
        sequence->Append(std::make_unique<LabelStep>(label));
    int starred = 0;
    int live = 0;
    for (const Shape* shape : level.GetShapes()) {
        if (IsLiveStarred(shape))
            ++starred;
        // Counts live shapes of every kind, as an upper limit for the collect steps: one step
        // takes a whole chain, so later ones may find nothing left.
        if (!shape->IsDying())
            ++live;
    }
    // The bonus steps must run before the collect steps, which kill the starred monsters along
    // with their chains.
    for (int index = 0; index < starred; ++index)
        sequence->Append(std::make_unique<BonusStep>(level, index));
    sequence->Append(std::make_unique<DelayAnimation>(PauseTime));
    for (int step = 0; step < live; ++step)
        sequence->Append(std::make_unique<CollectStep>(level));
    return sequence;
}

std::unique_ptr<LevelEndAnimation> LevelEndAnimation::Lost(Level& level)
{
    std::unique_ptr<LevelEndAnimation> sequence(new LevelEndAnimation(level));
    sequence->Append(std::make_unique<DelayAnimation>(PauseTime));
    // A missing label drops only its own step; the pauses still run and the result is still
    // reported.
    if (norv::lib3d::node::Node* label = FindLabel(level, "LoseLabel"))
        sequence->Append(std::make_unique<LabelStep>(label));
    sequence->Append(std::make_unique<DelayAnimation>(PauseTime));
    return sequence;
}

void LevelEndAnimation::OnFinished()
{
    // Reported at the very end, when the bonus and collect steps have already added their points.
    level_.ReportResult();
    SequenceAnimation::OnFinished();
}
