// The animation kinds on their own: time and progress, what each one writes,
// what a dead node leaves them, sequences and parallel groups.

#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "game_animation_fixture.h"
#include "norv/math/random.h"
#include "platform/random.h"
#include "quobble/kit/blink_animation.h"
#include "quobble/kit/chase_animation.h"
#include "quobble/kit/delay_animation.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/parallel_animation.h"
#include "quobble/kit/quartic_in_easing.h"
#include "quobble/kit/rotate_animation.h"
#include "quobble/kit/scale_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/shake_animation.h"

namespace {

using game_animation_testing::GameAnimationTest;
using game_animation_testing::Log;
using game_animation_testing::PropertyNode;
using game_animation_testing::ScriptedAnimation;
using game_animation_testing::text;
using norv::math::Vector2;
using norv::math::Vector3;

using AnimationKindsTest = GameAnimationTest;

// Drives single animations by hand, without a player, and compares the node state or the call log
// they leave behind with expected values. Where a test has a table, each row gives the inputs and
// the expected outcome, and one loop runs them all. SetTime or Update moves an animation on, and a
// PropertyNode's state text shows what was written. Scripted animations append to the fixture's
// shared log, which makes the order of starts, updates, finishes and deletions visible. The last
// tests combine animations in sequences and parallel groups, where the container passes time on to
// what it holds.
TEST_F(AnimationKindsTest, ProgressIsTimeOverDurationAndOneWithoutADuration)
{
    // A duration of zero or less gives progress 1 at the times tried, 0.0 included, instead of a
    // division by zero. Otherwise 0.5 s of 2.0 s gives 0.25.
    const struct {
        float duration;
        float time;
        float progress;
    } cases[] = {
        {2.0f, 0.5f, 0.25f},
        {2.0f, 2.0f, 1.0f},
        {0.0f, 0.0f, 1.0f},
        {0.0f, 0.3f, 1.0f},
        {-1.0f, 0.5f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << ", time " << c.time);
        ScriptedAnimation animation(nullptr, "a", log, c.duration);
        animation.SetTime(c.time);
        EXPECT_EQ(animation.GetTime(), c.time);
        EXPECT_EQ(animation.progress(), c.progress);
    }
}

TEST_F(AnimationKindsTest, UpdateStopsAtTheEndOrWrapsByOneDurationWhenLooping)
{
    // Without a loop the new time is capped at the duration: 0.8 + 0.5 becomes 1.0 and the
    // animation is finished. With a loop one duration is taken off once the time has gone past it,
    // so 1.3 becomes 0.3, while exactly 1.0 stays 1.0 and does not wrap yet. Neither looping row
    // ends finished. With duration zero the time stays 0 and the animation is over after one
    // update, even an update of 0 seconds.
    const struct {
        float duration;
        bool loop;
        float time;
        float dt;
        float new_time;
        float progress;
        bool finished;
    } cases[] = {
        {1.0f, false, 0.2f, 0.3f, 0.5f, 0.5f, false},
        {1.0f, false, 0.8f, 0.5f, 1.0f, 1.0f, true},
        {1.0f, true, 0.8f, 0.5f, 0.3f, 0.3f, false},
        {1.0f, true, 0.5f, 0.5f, 1.0f, 1.0f, false},
        {0.0f, false, 0.0f, 0.0f, 0.0f, 1.0f, true},
        {0.0f, false, 0.0f, 0.1f, 0.0f, 1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << (c.loop ? ", looping" : "") << ", time "
                                        << c.time << " + " << c.dt);
        ScriptedAnimation animation(nullptr, "a", log, c.duration);
        animation.SetLoop(c.loop);
        animation.SetTime(c.time);
        animation.Update(c.dt);
        EXPECT_NEAR(animation.GetTime(), c.new_time, 1e-6f);
        EXPECT_NEAR(animation.progress(), c.progress, 1e-6f);
        EXPECT_EQ(animation.IsFinished(), c.finished);
    }
}

TEST_F(AnimationKindsTest, TheEasingShapesTheProgressAndItsCallbackGetsTheAnimation)
{
    ScriptedAnimation animation(nullptr, "a", log);
    // The quartic curve raises the plain progress to the fourth power: 0.5 becomes 0.0625, which a
    // float holds exactly, so the comparison needs no tolerance.
    animation.SetEasing(std::make_unique<QuarticInEasing>());
    animation.SetTime(0.5f);
    EXPECT_EQ(animation.progress(), 0.0625f);
    BaseAnimation* finished = nullptr;
    animation.SetFinishCallback([&](BaseAnimation* which) { finished = which; });
    // Called directly, so the callback runs although the time stands at only half the duration. It
    // is handed the animation itself, as the address check shows.
    animation.OnFinished();
    EXPECT_EQ(finished, &animation);
}

// Each kind on a node with a child, both at rest, at a linear progress.
TEST_F(AnimationKindsTest, EachKindWritesItsProperty)
{
    using Make = std::function<std::unique_ptr<BaseAnimation>(PropertyNode&)>;
    const Vector3<float> origin{0, 0, 0};
    // Fade out writes the progress as T and fade in writes 1 minus it, so 0.25 gives 0.25 and
    // 0.75; the extra true leaves the child at 0. Blink counts whole periods of 0.1 s: 0.05 lies
    // in period 0, 0.15 in period 1 and 0.25 in period 2, and L is 1 in the odd one. A period of
    // zero keeps L at 0. Apart from the fades, no row changes the child.
    const struct {
        const char* kind;
        Make make;
        float progress;
        const char* node;
        const char* child;
    } cases[] = {
        {"fade out", [](PropertyNode& n) { return std::make_unique<FadeAnimation>(&n, 1.0f, FadeAnimation::FadeOut); },
         0.25f, "P=0 0 0 R=0 0 0 S=1 1 1 T=0.25 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0.25 L=0"},
        {"fade in", [](PropertyNode& n) { return std::make_unique<FadeAnimation>(&n, 1.0f, FadeAnimation::FadeIn); },
         0.25f, "P=0 0 0 R=0 0 0 S=1 1 1 T=0.75 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0.75 L=0"},
        {"fade in, node alone",
         [](PropertyNode& n) { return std::make_unique<FadeAnimation>(&n, 1.0f, FadeAnimation::FadeIn, true); },
         0.25f, "P=0 0 0 R=0 0 0 S=1 1 1 T=0.75 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"blink, first period", [](PropertyNode& n) { return std::make_unique<BlinkAnimation>(&n, 1.0f, 0.1f); },
         0.05f, "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"blink, second period", [](PropertyNode& n) { return std::make_unique<BlinkAnimation>(&n, 1.0f, 0.1f); },
         0.15f, "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=1", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"blink, third period", [](PropertyNode& n) { return std::make_unique<BlinkAnimation>(&n, 1.0f, 0.1f); },
         0.25f, "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"blink without a period", [](PropertyNode& n) { return std::make_unique<BlinkAnimation>(&n, 1.0f, 0.0f); },
         0.5f, "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"move",
         [&](PropertyNode& n) {
             return std::make_unique<MoveAnimation>(&n, 1.0f, origin, Vector3<float>{10, 20, 30});
         },
         0.5f, "P=5 10 15 R=0 0 0 S=1 1 1 T=0 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"move by",
         [](PropertyNode& n) {
             // The position has to be set before MoveBy, which takes it as the start of the move:
             // 1 + 10 * 0.5 = 6 for x, with y and z kept.
             n.set_position({1, 2, 3});
             return MoveAnimation::MoveBy(&n, {10, 0, 0}, 2.0f);
         },
         0.5f, "P=6 2 3 R=0 0 0 S=1 1 1 T=0 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"scale",
         [](PropertyNode& n) {
             return std::make_unique<ScaleAnimation>(&n, 1.0f, Vector3<float>{1, 1, 1}, Vector3<float>{3, 5, 1});
         },
         0.5f, "P=0 0 0 R=0 0 0 S=2 3 1 T=0 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"rotate",
         [](PropertyNode& n) {
             // A rotation that the animation must overwrite as a whole: x and y come out as 0, and
             // z is 2.0 * 0.25 = 0.5.
             n.set_rotation({1, 1, 0});
             return std::make_unique<RotateAnimation>(&n, 1.0f, 0.0f, 2.0f);
         },
         0.25f, "P=0 0 0 R=0 0 0.5 S=1 1 1 T=0 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
        {"chase",
         [](PropertyNode& n) {
             // Made as a sibling of the node, so that root.delete_children() frees it along with
             // the rest. Half-way between the start (0, 5, 0) and (10, 0, 0) is (5, 2.5, 0).
             auto* followed = new PropertyNode("followed", n.get_parent());
             followed->set_position({10, 0, 0});
             return std::make_unique<ChaseAnimation>(&n, 1.0f, Vector3<float>{0, 5, 0}, followed);
         },
         0.5f, "P=5 2.5 0 R=0 0 0 S=1 1 1 T=0 L=0", "P=0 0 0 R=0 0 0 S=1 1 1 T=0 L=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* node = new PropertyNode("node", &root);
        auto* child = new PropertyNode("child", node);
        const std::unique_ptr<BaseAnimation> animation = c.make(*node);
        // The rows give progress, but SetTime takes seconds. The move by row lasts 2 s, so its 0.5
        // becomes 1.0 s here.
        animation->SetTime(c.progress * animation->GetDuration());
        EXPECT_EQ(node->state(), c.node);
        EXPECT_EQ(child->state(), c.child);
        // The animation lives until the end of the loop body and so outlasts its node; its
        // destructor must cope with a target that is already gone.
        root.delete_children();
    }
}

TEST_F(AnimationKindsTest, AValueAlreadyThereIsNotWrittenAgain)
{
    auto* node = new PropertyNode("node", &root);
    // The last argument limits the fade to the node itself, so the counter below concerns a single
    // node.
    FadeAnimation fade(node, 1.0f, FadeAnimation::FadeOut, true);
    fade.SetTime(0.5f);
    fade.SetTime(0.5f);
    // Both calls lead to T = 0.5. The first changes the value and counts as a write; the second
    // finds it in place and is skipped.
    EXPECT_EQ(node->writes, 1);
}

TEST_F(AnimationKindsTest, AChaseKeepsGoingTowardsWhereTheFollowedNodeWas)
{
    auto* node = new PropertyNode("node", &root);
    auto* followed = new PropertyNode("followed", &root);
    followed->set_position({8, 0, 0});
    ChaseAnimation chase(node, 1.0f, {0, 0, 0}, followed);
    chase.SetTime(0.5f);
    EXPECT_EQ(text(node->get_position()), "4 0 0");
    delete followed;
    // The same time gives another result, because the chase now sets out from where the node
    // stands: half-way from 4 to the last known 8 is 6. Starting from the original 0 again would
    // give 4.
    chase.SetTime(0.5f);
    EXPECT_EQ(text(node->get_position()), "6 0 0");
}

TEST_F(AnimationKindsTest, AShakeDrawsAroundItsCentreYFirstAndFadesWithTime)
{
    auto* node = new PropertyNode("node", &root);
    node->set_position({0, 0, 7});
    const Vector2<float> centre{100, 200};
    // The reach is how far the node may stray from the centre on either axis, out of a strength of
    // 3. Looping uses all of it whatever the time. Decaying scales it by what is left, 3 * (1 -
    // 0.25) = 2.25, down to 0 at the end. Swelling starts at 0 and has the full 3 by half-way.
    const struct {
        const char* name;
        bool loop;
        bool decay;
        float time;
        float reach;
    } cases[] = {
        {"looping", true, false, 0.25f, 3.0f},
        {"decaying, a quarter in", false, true, 0.25f, 2.25f},
        {"decaying, at the end", false, true, 1.0f, 0.0f},
        {"swelling, half-way", false, false, 0.5f, 3.0f},
        {"swelling, at the start", false, false, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2<float> output;
        ShakeAnimation shake(node, 1.0f, 3.0f, &centre, &output, c.decay);
        shake.SetLoop(c.loop);
        // The generator is seeded twice with the same value, so the expected point and the shake
        // draw the same numbers. Nothing else may draw in between, and the shake has to draw its
        // two axes in the order norv::math::random does, or x and y would not match.
        norv::platform::srand15(11);
        const Vector2<float> expected =
            norv::math::random({100 - c.reach, 200 - c.reach}, {100 + c.reach, 200 + c.reach});
        norv::platform::srand15(11);
        shake.SetTime(c.time);
        EXPECT_NEAR(node->get_position().x, expected.x, 1e-4f);
        EXPECT_NEAR(node->get_position().y, expected.y, 1e-4f);
        // The shake moves x and y only; the node keeps the depth it had.
        EXPECT_EQ(node->get_position().z, 7.0f);
        EXPECT_EQ(output.x, node->get_position().x);
        EXPECT_EQ(output.y, node->get_position().y);
    }
}

TEST_F(AnimationKindsTest, AFadeShowsWhatItFadesAndAFadeOutHidesItAtItsEnd)
{
    auto* node = new PropertyNode("node", &root);
    auto* child = new PropertyNode("child", node);
    node->set_visible(false);
    child->set_visible(false);
    bool called = false;
    // No time passes in this test, so the change in visibility comes from Start and OnFinished
    // alone. Both reach the child as well, since the fade is not limited to the node.
    FadeAnimation fade(node, 1.0f, FadeAnimation::FadeOut);
    fade.SetFinishCallback([&](BaseAnimation*) { called = true; });
    fade.Start();
    EXPECT_TRUE(node->is_visible());
    EXPECT_TRUE(child->is_visible());
    fade.OnFinished();
    EXPECT_FALSE(node->is_visible());
    EXPECT_FALSE(child->is_visible());
    EXPECT_TRUE(called);
}

// Nothing is written to a dead node, and the animation is over.
TEST_F(AnimationKindsTest, ANodeAnimationWhoseNodeDiedWritesNothingAndIsFinished)
{
    using Make = std::function<std::unique_ptr<NodeAnimation>(PropertyNode*)>;
    // The shake takes the address of this point, so it must outlive the animations made from the
    // table.
    const Vector2<float> centre{0, 0};
    const struct {
        const char* kind;
        Make make;
    } cases[] = {
        {"fade", [](PropertyNode* n) { return std::make_unique<FadeAnimation>(n, 1.0f, FadeAnimation::FadeOut); }},
        {"blink", [](PropertyNode* n) { return std::make_unique<BlinkAnimation>(n, 1.0f, 0.1f); }},
        {"move",
         [](PropertyNode* n) { return std::make_unique<MoveAnimation>(n, 1.0f, Vector3<float>{}, Vector3<float>{1, 1, 1}); }},
        {"scale",
         [](PropertyNode* n) {
             return std::make_unique<ScaleAnimation>(n, 1.0f, Vector3<float>{}, Vector3<float>{1, 1, 1});
         }},
        {"rotate", [](PropertyNode* n) { return std::make_unique<RotateAnimation>(n, 1.0f, 0.0f, 1.0f); }},
        {"chase",
         [](PropertyNode* n) { return std::make_unique<ChaseAnimation>(n, 1.0f, Vector3<float>{1, 1, 1}, nullptr); }},
        {"shake",
         [&](PropertyNode* n) { return std::make_unique<ShakeAnimation>(n, 1.0f, 3.0f, &centre, nullptr, true); }},
        {"parallel",
         [](PropertyNode* n) {
             // The fade is built without a target and gets the group's node from Add, so the death
             // of that node concerns the group and its child alike.
             auto parallel = std::make_unique<ParallelAnimation>(n);
             parallel->Add(std::make_unique<FadeAnimation>(nullptr, 1.0f, FadeAnimation::FadeOut));
             return parallel;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* node = new PropertyNode("node", &root);
        const std::unique_ptr<NodeAnimation> animation = c.make(node);
        EXPECT_EQ(animation->GetTarget(), node);
        EXPECT_FALSE(animation->IsFinished());
        // From here each call has to notice that the node is gone. The time reaches only 0.5 of
        // 1.0 s, so IsFinished turning true is due to the dead node and not to the clock.
        delete node;
        animation->Start();
        animation->Update(0.5f);
        animation->SetTime(0.5f);
        animation->OnFinished();
        EXPECT_TRUE(animation->IsFinished());
        EXPECT_EQ(animation->GetTarget(), nullptr);
    }
}

TEST_F(AnimationKindsTest, ANodeGoesWithItsAnimationWhenAskedTo)
{
    auto* kept = new PropertyNode("kept", &root);
    auto* doomed = new PropertyNode("doomed", &root);
    {
        // The last argument decides whether the animation's destructor deletes the node. Neither
        // animation is ever started or updated, so going out of scope is enough.
        const MoveAnimation keeping(kept, 1.0f, {}, {}, false);
        const MoveAnimation deleting(doomed, 1.0f, {}, {}, true);
    }
    EXPECT_EQ(root.get_children().size(), 1u);
    EXPECT_EQ(root.get_children().front(), kept);
}

// Steps of 0.5 s and 0.1 s on 0.4 s frames: the first ends in frame 2 (the
// rest of that frame is dropped), the second starts and ends in frame 3.
TEST_F(AnimationKindsTest, ASequencePlaysItsStepsInTurnAndDropsLeftOverTime)
{
    int a_target = 0;
    int b_target = 0;
    auto a = std::make_unique<ScriptedAnimation>(&a_target, "a", log, 0.5f);
    auto b = std::make_unique<ScriptedAnimation>(&b_target, "b", log, 0.1f);
    // Refers to the step after its ownership has moved into the sequence. It dangles once the
    // sequence deletes that step, so it is read before the second update only.
    const ScriptedAnimation& first = *a;
    SequenceAnimation sequence(std::move(a), std::move(b));
    // A sequence has no target of its own: it reports that of the step in turn, and null once no
    // step is left.
    EXPECT_EQ(sequence.GetTarget(), &a_target);

    sequence.Update(0.4f);
    EXPECT_EQ(log, (Log{"a start", "a update"}));
    EXPECT_NEAR(first.GetTime(), 0.4f, 1e-6f);
    EXPECT_FALSE(sequence.IsFinished());

    log.clear();
    sequence.Update(0.4f);
    // The step reaches 0.5 s after 0.1 s of this frame; the other 0.3 s do not go to the next
    // step, so no "b start" appears, although the target is already b's.
    EXPECT_EQ(log, (Log{"a update", "a finish", "a deleted"}));
    EXPECT_EQ(sequence.GetTarget(), &b_target);
    EXPECT_FALSE(sequence.IsFinished());

    log.clear();
    sequence.Update(0.4f);
    EXPECT_EQ(log, (Log{"b start", "b update", "b finish", "b deleted"}));
    EXPECT_TRUE(sequence.IsFinished());
    EXPECT_EQ(sequence.GetTarget(), nullptr);
}

TEST_F(AnimationKindsTest, ASequenceDeletesTheStepsItStillHolds)
{
    {
        SequenceAnimation sequence(std::make_unique<ScriptedAnimation>(nullptr, "a", log),
                                   std::make_unique<ScriptedAnimation>(nullptr, "b", log));
        sequence.Append(std::make_unique<ScriptedAnimation>(nullptr, "c", log));
    }
    // Steps that never ran are deleted in order without a start or a finish, the appended one
    // last.
    EXPECT_EQ(log, (Log{"a deleted", "b deleted", "c deleted"}));
}

TEST_F(AnimationKindsTest, AParallelGroupGivesItsNodeToItsChildrenAndEndsWithTheLast)
{
    auto* node = new PropertyNode("node", &root);
    ParallelAnimation parallel(node);
    parallel.Add(std::make_unique<FadeAnimation>(nullptr, 0.5f, FadeAnimation::FadeOut, true));
    parallel.Add(std::make_unique<MoveAnimation>(nullptr, 1.0f, Vector3<float>{}, Vector3<float>{10, 0, 0}));
    parallel.Add(std::make_unique<DelayAnimation>(1.0f));
    node->set_visible(false);

    parallel.Start();
    EXPECT_TRUE(node->is_visible());
    parallel.Update(0.25f);
    // Each child measures the same 0.25 s against its own duration: the fade is at 0.25 / 0.5 =
    // 0.5 and the move at 0.25 / 1.0, which puts x at 2.5.
    EXPECT_EQ(node->state(), "P=2.5 0 0 R=0 0 0 S=1 1 1 T=0.5 L=0");
    parallel.Update(0.25f);
    // The fade is over: its own finish hid the node.
    EXPECT_FALSE(node->is_visible());
    EXPECT_FALSE(parallel.IsFinished());
    parallel.Update(0.5f);
    EXPECT_EQ(node->state(), "P=10 0 0 R=0 0 0 S=1 1 1 T=1 L=0");
    EXPECT_TRUE(parallel.IsFinished());

    // Apply passes progress, not seconds, to the children, so the fade shows T = 0.5; 0.5 s would
    // have completed it. It also works after the group has finished, since the children are still
    // held.
    parallel.Apply(0.5f);
    EXPECT_EQ(node->state(), "P=5 0 0 R=0 0 0 S=1 1 1 T=0.5 L=0");
}

TEST_F(AnimationKindsTest, AParallelChildThatKeepsItsTargetDrivesItsOwnNode)
{
    auto* out = new PropertyNode("out", &root);
    auto* in = new PropertyNode("in", &root);
    ParallelAnimation cross(in);
    // The second argument of Add keeps the fade on its own node. Without it the group would hand
    // over the node it was made with, as it does for the fade below.
    cross.Add(std::make_unique<FadeAnimation>(out, 1.0f, FadeAnimation::FadeOut, true), true);
    cross.Add(std::make_unique<FadeAnimation>(nullptr, 1.0f, FadeAnimation::FadeIn, true));
    in->set_visible(false);

    cross.Start();
    cross.Update(0.25f);
    EXPECT_EQ(out->state(), "P=0 0 0 R=0 0 0 S=1 1 1 T=0.25 L=0");
    EXPECT_EQ(in->state(), "P=0 0 0 R=0 0 0 S=1 1 1 T=0.75 L=0");
    cross.Update(0.75f);
    EXPECT_FALSE(out->is_visible());
    EXPECT_TRUE(in->is_visible());
    EXPECT_TRUE(cross.IsFinished());
}

TEST_F(AnimationKindsTest, EachDelayIsATargetOfItsOwn)
{
    const DelayAnimation first(1.0f);
    const DelayAnimation second(1.0f);
    // A delay is not bound to a node, yet its target is neither null nor shared with another
    // living delay, so code that keys animations by target can tell two delays apart.
    EXPECT_NE(first.GetTarget(), nullptr);
    EXPECT_NE(first.GetTarget(), second.GetTarget());
    EXPECT_FALSE(first.IsNodeBound());
}

} // namespace
