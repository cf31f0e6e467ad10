/*
 * Loads animations by resource name and checks that they drive a node tree, and that bad ones are
 * refused with an error naming the resource. Soul::update_all reaches the life of the root node,
 * which advances its animation; that writes into the child nodes, whose logs the tests read and
 * empty after each step. The fixture keeps the soul and resource creators alive around the scene,
 * which is a local of the test. The test for numbers that are not finite needs no souls and serves
 * its documents from a map in memory.
 */
#include "norv/animate/animation_file.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/animate_test_support.h"
#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"

namespace norv::animate {
namespace {

using testing_support::TestNode;
using testing_support::text;
using Log = std::vector<std::string>;

// A node that is a soul and advances its animation in its life, as scene
// nodes do.
class AnimatedNode : public TestNode, public Soul {
public:
    AnimatedNode(const char* name, bool looped) : TestNode(name), looped_(looped) {}

    void life(double dt) override
    {
        if (looped_)
            animation.advance_looped(dt);
        else
            animation.advance(dt);
    }

    // Writes into children owned by the TestNode base; as a member it is destroyed before that
    // base, so the targets outlive it.
    Animation animation;

private:
    bool looped_;
};

// Content comes from the fixture folder.
class AnimationFileTest : public testing::Test {
protected:
    static std::unique_ptr<resource::Source> fixtures()
    {
        return resource::wrap(resource::make_prefix_source(FilesystemString(NORV_ANIMATE_FIXTURES, false)),
                              resource::make_file_source());
    }

    Soul::Creator souls;
    resource::Creator resources{fixtures};
};

// The scene: Sprite, and Caption inside Panel.
struct Scene {
    explicit Scene(bool looped) : root("Scene", looped)
    {
        // Assigned first and bound afterwards, because an animation that was assigned to starts
        // unbound.
        root.animation = load_animation(FilesystemString("slide.anim", true));
        // Without recursion the first name of a path is sought among the root's direct children,
        // so the caption is reached by a path that starts at Panel.
        EXPECT_TRUE(root.animation.bind(root, false));
        // Binding already writes the values for time 0; dropping them leaves the logs with what
        // the updates write.
        sprite.take_log();
        caption.take_log();
    }

    // Must stay the first member: the two references below are set from nodes added to it, and
    // they are ready before the constructor body binds the animation.
    AnimatedNode root;
    TestNode& sprite = root.add("Sprite");
    TestNode& caption = root.add("Panel").add("Caption");
};

TEST_F(AnimationFileTest, AFileFromTheResourcesDrivesItsTreeUnderSoulUpdates)
{
    Scene scene(false);
    EXPECT_EQ(scene.root.animation.get_length(), 1.0);

    // Half of the one second length, so the position is 50 of 100. The command has come due by now
    // and is missing from the later steps, as it fires once per pass.
    Soul::update_all(0.5);
    EXPECT_EQ(scene.sprite.take_log(), (Log{"Transparency=0.5", "Position=50 0 0", "!Whoosh"}));
    EXPECT_EQ(scene.caption.take_log(), Log{"Text=Ready"});

    Soul::update_all(0.25);
    EXPECT_EQ(scene.sprite.take_log(), (Log{"Transparency=0.25", "Position=75 0 0"}));
    EXPECT_EQ(scene.caption.take_log(), Log{"Text=Go"});

    // 0.75 + 1.0 would be 1.75; the time stops at the length, 1.0, and the end values are written.
    Soul::update_all(1.0);
    EXPECT_EQ(scene.sprite.take_log(), (Log{"Transparency=0", "Position=100 0 0"}));
    EXPECT_EQ(scene.caption.take_log(), Log{"Text=Done"});
    EXPECT_EQ(scene.root.animation.get_time(), 1.0);
}

TEST_F(AnimationFileTest, ALoopedFileWrapsAndFiresItsCommandsAgain)
{
    Scene scene(true);
    Soul::update_all(0.75);
    // Commands follow the channel writes of a step, so the command is the last entry. Taking the
    // log also empties it for the next step.
    EXPECT_EQ(scene.sprite.take_log().back(), "!Whoosh");

    // 0.75 + 0.75 = 1.5 wraps to 0.5, and the command fires again because the new pass has gone by
    // its time.
    Soul::update_all(0.75);
    EXPECT_EQ(scene.root.animation.get_time(), 0.5);
    EXPECT_EQ(scene.sprite.take_log(), (Log{"Transparency=0.5", "Position=50 0 0", "!Whoosh"}));
}

// The load of the resource fails with its name; what: the message, or null
// for the XML reader's own.
void expect_refused(const char* name, const char* what)
{
    try {
        load_animation(FilesystemString(name, true));
        // Reached when the load returns normally. An exception of another type is not caught here
        // and fails the test by itself.
        ADD_FAILURE() << "no norv::GluckBadResource was thrown";
    } catch (const GluckBadResource& gluck) {
        EXPECT_EQ(text(gluck.get_where()), "norv::animate::load_animation");
        EXPECT_EQ(text(gluck.get_resource().get_text()), name);
        // The XML reader's wording is left open; it just has to say something.
        if (what != nullptr)
            EXPECT_EQ(text(gluck.get_what()), what);
        else
            EXPECT_FALSE(gluck.get_what().empty());
    }
}

TEST_F(AnimationFileTest, BadFilesFailNamingTheResource)
{
    const struct {
        const char* name;
        const char* what; // null: the XML reader's own message
    } cases[] = {
        {"missing.anim", "load() failed"},
        {"refused.anim", "load() failed"},
        {"scene.anim", "load() failed"},
        {"truncated.anim", nullptr},
        {"garbage.anim", nullptr},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        expect_refused(t.name, t.what);
    }
}

// Wherever a file holds a number, one the grammar reads as infinite ("1e39"
// for the float fields, "1e400" for the double ones) or as none ("nan",
// "inf") refuses the file, named.
TEST(AnimationFileNumbersTest, NumbersThatAreNotFiniteRefuseTheFileNamingIt)
{
    // Builds a document with one channel holding one key; kind and envelope name both the opening
    // and the closing tags, so they must be bare element names.
    const auto channel = [](const char* kind, const char* envelope, const char* key) {
        return std::string("<Animation><") + kind + R"(><PrimitiveAnimation Param="Position"><)" + envelope +
               "><Keys>" + key + "</Keys></" + envelope + "></PrimitiveAnimation></" + kind + "></Animation>";
    };
    // 1e39 is beyond the float range, which ends near 3.4e38, but still finite as a double.
    // Tension therefore needs 1e400, past the double limit of about 1.8e308.
    const std::map<std::string, std::string> files = {
        {"data/time.anim", channel("double", "Envelope", R"(<Key Time="1e39" Value="0"/>)")},
        {"data/value.anim", channel("double", "Envelope", R"(<Key Value="nan"/>)")},
        {"data/vector.anim", channel("MathVector3f", "Envelope", R"(<Key Value="0 inf 0"/>)")},
        {"data/linear.anim", channel("double", "Envelope", R"(<Key Value="0" Linear="-inf"/>)")},
        {"data/cubic.anim", channel("MathVector3f", "Envelope", R"(<Key Cubic="1 1 -1e39"/>)")},
        {"data/spline.anim", channel("MathVector3f", "EnvelopeTCB", R"(<Key Value="1e39 0 0"/>)")},
        {"data/tension.anim", channel("double", "EnvelopeTCB", R"(<Key Value="0" Tension="1e400"/>)")},
        {"data/bias.anim", channel("double", "EnvelopeTCB", R"(<Key Value="0" Bias="nan"/>)")},
        {"data/speed.anim", R"(<Animation Speed="inf"/>)"},
        {"data/command.anim",
         R"(<Animation><Commands><Command><Execute Time="nan" Name="Go"/></Command></Commands></Animation>)"},
    };
    // The lambda holds its own copy of the map, so a source can be made whenever the creator asks
    // for one.
    const resource::Creator resources([files] {
        return std::unique_ptr<resource::Source>(std::make_unique<norv::testing_support::RecordingSource>(files));
    });
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        expect_refused(file.first.c_str(), "load() failed");
    }
}

} // namespace
} // namespace norv::animate
