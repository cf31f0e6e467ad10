// Animation files: read once through the shared cache, refused with the
// file named, and played on nodes as keyframe animations.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game_animation_fixture.h"
#include "norv/core/gluck.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "quobble/kit/keyframe_animation.h"
#include "quobble/kit/parallel_animation.h"

namespace {

using game_animation_testing::GameAnimationTest;
using game_animation_testing::Log;
using game_animation_testing::PropertyNode;
using game_animation_testing::text;
using norv::testing_support::Forwarding;
using norv::testing_support::Names;
using norv::testing_support::RecordingSource;

// Moves the node it is bound to from (0, 0, 0) to (10, 0, 0) in one second.
const char* const slide = R"(<Animation>
  <MathVector3f>
    <PrimitiveAnimation Target="#AnyNode#" Param="Position">
      <EnvelopeTCB PreBehave="CONSTANT" PostBehave="CONSTANT">
        <Keys>
          <Key Time="0" Value="0 0 0"/>
          <Key Time="1" Value="10 0 0"/>
        </Keys>
      </EnvelopeTCB>
    </PrimitiveAnimation>
  </MathVector3f>
</Animation>)";

// The source is declared before the resource creator that forwards to it, so it is also destroyed
// after it. The files live in memory under the full "data/" names, while the tests load them by
// bare name.
class SharedAnimationsTest : public GameAnimationTest {
protected:
    RecordingSource source{{
        {"data/slide.anim", slide},
        {"data/garbage.anim", "<Animation><MathVector3f>"},
        {"data/scene.anim", "<Scene/>"},
        {"data/refused.anim", "<Animation><Bogus/></Animation>"},
    }};
    // The factory hands out a forwarder and leaves the source with the fixture, so the tests can
    // ask it later which names were requested.
    norv::resource::Creator resources{[this] { return std::make_unique<Forwarding>(source); }};
};

TEST_F(SharedAnimationsTest, AFileThatDoesNotLoadIsRefusedWithItsName)
{
    // Four ways to fail: no such file, XML that breaks off, a root that is not an Animation, and
    // an unknown element inside one. All give the same message, so the resource name is what tells
    // them apart.
    const struct {
        const char* name;
        const char* resource;
    } cases[] = {
        {"missing.anim", "data/missing.anim"},
        {"garbage.anim", "data/garbage.anim"},
        {"scene.anim", "data/scene.anim"},
        {"refused.anim", "data/refused.anim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SharedAnimations::Instance().Load(c.name);
            // Reached just when Load returns; an exception of another type leaves the test and
            // fails it too.
            ADD_FAILURE() << "loaded";
        } catch (const norv::GluckBadResource& gluck) {
            EXPECT_EQ(gluck.get_where(), "SharedAnimations::Load");
            EXPECT_EQ(gluck.get_what(), "Failed to load animation's resource");
            EXPECT_EQ(gluck.get_resource().get_text(), c.resource);
        }
    }
}

TEST_F(SharedAnimationsTest, EachFileIsReadOnceAndEveryLoadGetsACopyOfItsOwn)
{
    const std::unique_ptr<norv::animate::Animation> first = SharedAnimations::Instance().Load("slide.anim");
    const std::unique_ptr<norv::animate::Animation> second = SharedAnimations::Instance().Load("slide.anim");
    // Two loads, one request: the second was served from the cache.
    EXPECT_EQ(source.asked(), Names{"data/slide.anim"});
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->get_length(), 1.0);
    first->advance(0.5);
    EXPECT_EQ(second->get_time(), 0.0);
    // The first copy stands at 0.5 by now, yet a new load starts at 0, so advancing a copy does
    // not touch the cached animation.
    EXPECT_EQ(SharedAnimations::Instance().Load("slide.anim")->get_time(), 0.0);
}

TEST_F(SharedAnimationsTest, AFailedFileIsAskedForAgain)
{
    EXPECT_THROW(SharedAnimations::Instance().Load("missing.anim"), norv::GluckBadResource);
    EXPECT_THROW(SharedAnimations::Instance().Load("missing.anim"), norv::GluckBadResource);
    // A failure is not remembered, so the second try goes to the source again.
    EXPECT_EQ(source.asked(), (Names{"data/missing.anim", "data/missing.anim"}));
}

TEST_F(SharedAnimationsTest, AKeyframeAnimationPlaysTheFileOnItsNodeToTheEnd)
{
    auto* node = new PropertyNode("node", &root);
    bool finished = false;
    auto animation = std::make_unique<KeyframeAnimation>(node, "slide.anim");
    animation->SetFinishCallback([&](BaseAnimation*) { finished = true; });
    player().Add(node, std::move(animation), norv::Atom("slide"));
    // Halfway the test asks just for a place between the keys, so it does not depend on how the
    // curve is shaped there.
    player().Update(0.5f);
    EXPECT_GT(node->get_position().x, 0.0f);
    EXPECT_LT(node->get_position().x, 10.0f);
    EXPECT_FALSE(finished);
    // The total is now 1.25 s, past the last key at 1 s; the node stays at that key's value and
    // the finish callback has run.
    player().Update(0.75f);
    EXPECT_EQ(text(node->get_position()), "10 0 0");
    EXPECT_TRUE(finished);
}

TEST_F(SharedAnimationsTest, ALoopingKeyframeAnimationWrapsAndKeepsRunning)
{
    auto* node = new PropertyNode("node", &root);
    auto animation = std::make_unique<KeyframeAnimation>(node, "slide.anim");
    animation->SetLoop(true);
    // Taken before the move below. Moving the unique_ptr passes on ownership but leaves the
    // animation at its address, so the reference stays good while the player keeps it.
    const KeyframeAnimation& playing = *animation;
    player().Add(node, std::move(animation), norv::Atom("slide"));
    player().Update(0.75f);
    player().Update(0.5f);
    // 0.75 + 0.5 = 1.25 s on an animation one second long wraps to 0.25.
    EXPECT_NEAR(playing.GetAnimation().get_time(), 0.25, 1e-6);
    EXPECT_EQ(player().Find(node, norv::Atom("slide")), &playing);
}

TEST_F(SharedAnimationsTest, AKeyframeAnimationMadeWithoutANodePlaysOnTheOneItIsGiven)
{
    auto* first = new PropertyNode("first", &root);
    auto* second = new PropertyNode("second", &root);
    auto keyframes = std::make_unique<KeyframeAnimation>("slide.anim");
    // Without a node there is nothing to play, so it counts as finished until it is given one.
    EXPECT_TRUE(keyframes->IsFinished());
    KeyframeAnimation& playing = *keyframes;
    ParallelAnimation parallel(first);
    parallel.Add(std::move(keyframes));
    // The group was made on the first node and passes it on to its child, so a full second brings
    // that node to the last key.
    parallel.Update(1.0f);
    EXPECT_EQ(text(first->get_position()), "10 0 0");

    // A new target makes the finished animation run again from its start. The reference is still
    // good because the group keeps its child after it has finished.
    playing.SetTarget(second);
    EXPECT_FALSE(playing.IsFinished());
    playing.Update(1.0f);
    EXPECT_EQ(text(second->get_position()), "10 0 0");
    EXPECT_EQ(text(first->get_position()), "10 0 0");
}

} // namespace
