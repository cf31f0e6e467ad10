// The animation player: one pass per frame, names per target, removal with
// and without finishing, the order of targets, dead nodes, and changes made
// from inside a pass.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "game_animation_fixture.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/sequence_animation.h"

namespace {

using game_animation_testing::GameAnimationTest;
using game_animation_testing::Log;
using game_animation_testing::PropertyNode;
using game_animation_testing::ScriptedAnimation;

// Feeds animations to a player and checks, frame by frame, the exact order in which it starts,
// updates, finishes and deletes them. The add helper registers a scripted animation under its
// label, and the frame helper runs one Update and returns what was logged during it. The expected
// logs show the shape of a pass: starts and updates run first, target by target, then the
// finishes, and deletions come last. Changes made between passes take effect at once, while those
// made from inside a pass leave deletions to its end and additions to the next one.
class AnimationPlayerTest : public GameAnimationTest {
protected:
    // A logging animation on target t (0 to 2) under its own label as name.
    ScriptedAnimation* add(int t, const char* label, float duration = 1.0f)
    {
        auto animation = std::make_unique<ScriptedAnimation>(&targets[t], label, log, duration);
        // Taken before the move, since the player owns the animation afterwards. The pointer is
        // good for setting callbacks but dies when the player deletes the animation.
        ScriptedAnimation* added = animation.get();
        player().Add(&targets[t], std::move(animation), norv::Atom(label));
        return added;
    }

    Log frame(float dt = 0.1f)
    {
        // Drops what was logged since the last frame, so a test that checks an immediate effect
        // such as a replacement must read the log before calling this.
        log.clear();
        player().Update(dt);
        return log;
    }

    // Only the addresses matter: they serve as three distinct targets, in rising order.
    char targets[3] = {};
};

TEST_F(AnimationPlayerTest, AnAnimationShorterThanTheFrameStartsUpdatesAndFinishesInIt)
{
    int finished = 0;
    add(0, "a", 0.05f)->SetFinishCallback([&](BaseAnimation*) { ++finished; });
    EXPECT_EQ(frame(), (Log{"a start", "a update", "a finish", "a deleted"}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(player().Find(&targets[0], norv::Atom("a")), nullptr);
    EXPECT_EQ(frame(), Log{});
}

TEST_F(AnimationPlayerTest, AnimationsStartOnceAndFinishWhenTheirTimeIsUp)
{
    add(0, "a", 0.25f);
    EXPECT_EQ(frame(), (Log{"a start", "a update"}));
    EXPECT_EQ(frame(), Log{"a update"});
    // 0.1 + 0.1 + 0.05 brings the time to 0.25 s, so the third frame both updates and finishes the
    // animation.
    EXPECT_EQ(frame(0.05f), (Log{"a update", "a finish", "a deleted"}));
}

// Steps of 0.5 s and 0.1 s on 0.4 s frames: the sequence ends in frame 3.
TEST_F(AnimationPlayerTest, ASequenceLeavesThePlayerInTheFrameItsLastStepEnds)
{
    bool finished = false;
    auto sequence = std::make_unique<SequenceAnimation>(
        std::make_unique<ScriptedAnimation>(&targets[0], "a", log, 0.5f),
        std::make_unique<ScriptedAnimation>(&targets[0], "b", log, 0.1f));
    // Set on the sequence as a whole, and before the move gives it away. It stays silent when step
    // a ends in frame 2 and runs when step b, the last, ends in frame 3.
    sequence->SetFinishCallback([&](BaseAnimation*) { finished = true; });
    player().Add(&targets[0], std::move(sequence), norv::Atom("sequence"));
    EXPECT_EQ(frame(0.4f), (Log{"a start", "a update"}));
    EXPECT_EQ(frame(0.4f), (Log{"a update", "a finish", "a deleted"}));
    EXPECT_FALSE(finished);
    EXPECT_EQ(frame(0.4f), (Log{"b start", "b update", "b finish", "b deleted"}));
    EXPECT_TRUE(finished);
    EXPECT_EQ(player().Find(&targets[0], norv::Atom("sequence")), nullptr);
}

TEST_F(AnimationPlayerTest, TargetsAreVisitedInTheOrderTheirEntriesWereMade)
{
    // Made against the order of their addresses.
    add(2, "c");
    add(0, "a");
    add(1, "b");
    // Joins the entry that target 2 already has, so it runs right after c and ahead of the other
    // targets.
    add(2, "c2");
    EXPECT_EQ(frame(), (Log{"c start", "c update", "c2 start", "c2 update", "a start", "a update", "b start",
                            "b update"}));
    // An entry that empties is dropped; a new one goes to the end.
    player().Remove(norv::Atom("a"), &targets[0]);
    add(0, "a2");
    EXPECT_EQ(frame(), (Log{"c update", "c2 update", "b update", "a2 start", "a2 update"}));
}

TEST_F(AnimationPlayerTest, AddingUnderARunningNameReplacesInPlaceWithoutTheFinish)
{
    add(0, "a");
    add(0, "b")->SetFinishCallback([&](BaseAnimation*) { log.push_back("b's callback"); });
    add(0, "c");
    frame();
    log.clear();
    // The new animation takes b's slot between a and c and is found under the name b; its label d
    // appears in the log only. Outside a pass, the old one is deleted within this call, with
    // neither its finish nor its callback.
    player().Add(&targets[0], std::make_unique<ScriptedAnimation>(&targets[0], "d", log), norv::Atom("b"));
    EXPECT_EQ(log, Log{"b deleted"});
    EXPECT_EQ(frame(), (Log{"a update", "d start", "d update", "c update"}));
    EXPECT_NE(player().Find(&targets[0], norv::Atom("b")), nullptr);
    EXPECT_EQ(player().Find(&targets[0], norv::Atom("d")), nullptr);
}

TEST_F(AnimationPlayerTest, TheEmptyNameIsANameLikeAnyOther)
{
    player().Add(&targets[0], std::make_unique<ScriptedAnimation>(&targets[0], "a", log), norv::Atom());
    player().Add(&targets[0], std::make_unique<ScriptedAnimation>(&targets[0], "b", log), norv::Atom());
    EXPECT_EQ(log, Log{"a deleted"});
}

TEST_F(AnimationPlayerTest, RemovingFinishesOnlyWhenTheWholeTargetGoes)
{
    // RemoveTarget is the one row that finishes what it removes, callback included, before
    // deleting it. Remove touches one target, and a name that target lacks changes nothing, even
    // if another target has it. RemoveAll takes the name from every target, so a and a' both go.
    const struct {
        const char* name;
        std::function<void(AnimationPlayer&, char*)> remove;
        Log removal;
        Log next_frame;
    } cases[] = {
        {"Remove", [](AnimationPlayer& p, char* t) { p.Remove(norv::Atom("a"), &t[0]); }, Log{"a deleted"},
         Log{"b update", "a' update"}},
        {"Remove, a name the target lacks", [](AnimationPlayer& p, char* t) { p.Remove(norv::Atom("b"), &t[0]); },
         Log{}, Log{"a update", "b update", "a' update"}},
        {"RemoveAll", [](AnimationPlayer& p, char*) { p.RemoveAll(norv::Atom("a")); },
         Log{"a deleted", "a' deleted"}, Log{"b update"}},
        {"RemoveTarget", [](AnimationPlayer& p, char* t) { p.RemoveTarget(&t[0]); },
         Log{"a finish", "a callback", "a deleted"}, Log{"b update", "a' update"}},
        {"Clear", [](AnimationPlayer& p, char*) { p.Clear(); }, Log{"a deleted", "b deleted", "a' deleted"}, Log{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        add(0, "a")->SetFinishCallback([&](BaseAnimation*) { log.push_back("a callback"); });
        add(1, "b");
        // Another target's animation of the same name.
        player().Add(&targets[2], std::make_unique<ScriptedAnimation>(&targets[2], "a'", log), norv::Atom("a"));
        frame();
        log.clear();
        c.remove(player(), targets);
        EXPECT_EQ(log, c.removal);
        EXPECT_EQ(frame(), c.next_frame);
        // Empties the player, so that survivors of this row do not show up in the logs of the
        // next.
        player().Clear();
    }
}

TEST_F(AnimationPlayerTest, AnAnimationWhoseNodeDiedFinishesWithoutTouchingIt)
{
    auto* node = new PropertyNode("node", &root);
    bool finished = false;
    auto fade = std::make_unique<FadeAnimation>(node, 1.0f, FadeAnimation::FadeOut);
    fade->SetFinishCallback([&](BaseAnimation*) { finished = true; });
    player().Add(node, std::move(fade), norv::Atom("fade"));
    player().Update(0.1f);
    EXPECT_EQ(node->value("Transparency"), 0.1f);
    delete node;
    // Only 0.2 of 1.0 s have passed, so it is the dead node that ends the fade here; the finish
    // callback still runs.
    player().Update(0.1f);
    EXPECT_TRUE(finished);
}

TEST_F(AnimationPlayerTest, AnAnimationThatDeletesItsNodeTakesItAlongWhenItEnds)
{
    auto* node = new PropertyNode("node", &root);
    // Of the two flags, false lets the fade reach the children and true makes it delete the node.
    // The 0.2 s frame outlasts the 0.1 s fade, so the node is gone when this one Update returns.
    player().Add(node, std::make_unique<FadeAnimation>(node, 0.1f, FadeAnimation::FadeOut, false, true),
                 norv::Atom("fade"));
    player().Update(0.2f);
    EXPECT_TRUE(root.get_children().empty());
}

// Changes made from a start, an update or a finish during a pass: nothing
// is deleted under the pass, what is added waits for the next pass, and what
// is removed is not moved on again.
TEST_F(AnimationPlayerTest, ChangesFromInsideAPassTakeEffectSafely)
{
    using Script = std::function<void()>;
    const struct {
        const char* name;
        Script script;
        Log first;
        Log second;
    } cases[] = {
        {"an update replaces its own animation",
         [this] {
             ScriptedAnimation* a = add(0, "a");
             // Runs while the player is still updating a, so a has to stay alive until the pass
             // ends: it is deleted after b's update. The replacement keeps a's place and starts
             // ahead of b in the next frame.
             a->on_update = [this] {
                 player().Add(&targets[0], std::make_unique<ScriptedAnimation>(&targets[0], "n", log),
                                norv::Atom("a"));
             };
             add(1, "b");
         },
         Log{"a start", "a update", "b start", "b update", "a deleted"}, Log{"n start", "n update", "b update"}},
        {"an update removes its own animation",
         [this] {
             add(0, "a")->on_update = [this] { player().Remove(norv::Atom("a"), &targets[0]); };
             add(0, "b", 0.05f);
         },
         Log{"a start", "a update", "b start", "b update", "b finish", "a deleted", "b deleted"}, Log{}},
        {"a start removes a later animation",
         [this] {
             // Target 1 comes later in the pass, so b is removed before its turn: it is deleted at
             // the end without having started.
             add(0, "a")->on_start = [this] { player().Remove(norv::Atom("b"), &targets[1]); };
             add(1, "b");
         },
         Log{"a start", "a update", "b deleted"}, Log{"a update"}},
        {"a start removes its own target",
         [this] { add(0, "a")->on_start = [this] { player().RemoveTarget(&targets[0]); }; },
         Log{"a start", "a finish", "a deleted"}, Log{}},
        {"an update adds to its own and to a new target",
         [this] {
             add(0, "a")->on_update = [this, added = false]() mutable {
                 // The script runs on each update of a. The flag limits it to the first; otherwise
                 // the second frame would add n and m again and replace the ones just due to run.
                 if (std::exchange(added, true))
                     return;
                 player().Add(&targets[0], std::make_unique<ScriptedAnimation>(&targets[0], "n", log, 0.0f),
                                norv::Atom("n"));
                 player().Add(&targets[2], std::make_unique<ScriptedAnimation>(&targets[2], "m", log, 0.0f),
                                norv::Atom("m"));
             };
         },
         Log{"a start", "a update"},
         Log{"a update", "n start", "n update", "m start", "m update", "n finish", "m finish", "n deleted",
             "m deleted"}},
        {"a finish removes a target that already finished",
         [this] {
             // b and c are due to finish in this same pass. The removal finishes them from inside
             // a's finish, and the log shows that the player does not finish them a second time.
             add(0, "a", 0.05f)->SetFinishCallback([this](BaseAnimation*) { player().RemoveTarget(&targets[1]); });
             add(1, "b", 0.05f);
             add(1, "c");
         },
         Log{"a start", "a update", "b start", "b update", "c start", "c update", "a finish", "b finish",
             "c finish", "a deleted", "b deleted", "c deleted"},
         Log{}},
        {"a finish removes everything of a name",
         [this] {
             // Both animations named b have also run out of time, but a finishes first and removes
             // them, so they are deleted without a finish.
             add(0, "a", 0.05f)->SetFinishCallback([this](BaseAnimation*) { player().RemoveAll(norv::Atom("b")); });
             add(1, "b", 0.05f);
             add(2, "b");
         },
         Log{"a start", "a update", "b start", "b update", "b start", "b update", "a finish", "a deleted",
             "b deleted", "b deleted"},
         Log{}},
        {"a finish adds under its own name",
         [this] {
             add(0, "a", 0.05f)->SetFinishCallback([this](BaseAnimation*) {
                 // The name is free again by the time the callback runs: n is kept rather than
                 // deleted along with a, and starts in the next frame.
                 player().Add(&targets[0], std::make_unique<ScriptedAnimation>(&targets[0], "n", log),
                                norv::Atom("a"));
             });
         },
         Log{"a start", "a update", "a finish", "a deleted"}, Log{"n start", "n update"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        EXPECT_EQ(frame(), c.first);
        EXPECT_EQ(frame(), c.second);
        player().Clear();
    }
}

} // namespace
