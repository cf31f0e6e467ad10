/*
 * Checks how an animation parsed from text finds its targets in a node tree, moves through time
 * and writes values and commands. A test typically joins channel snippets into a document, binds
 * it to the fixture's tree, moves the time and reads what the nodes recorded: the ordered log or
 * the last number per property. Binding rewinds to 0 and writes at once, so tests interested in
 * later writes empty the log or the numbers first. Target lookup happens at the first bind, so a
 * test that needs a new lookup takes a new or copied animation.
 */
#include "norv/animate/animation.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/animate_test_support.h"

namespace norv::animate {
namespace {

using testing_support::parse_animation;
using testing_support::TestNode;
using Log = std::vector<std::string>;

// A number channel on the target path whose value is its time: 0 at 0 s
// rising to `length` at `length` s.
std::string number_channel(const std::string& target, const char* param = "Alpha", const char* length = "2")
{
    // The slope of 1 per second from the first key makes the value follow the time, so a test can
    // read the animation's time off the target. With length "5" the keys are 0 at 0 s and 5 at 5
    // s.
    return R"(<double><PrimitiveAnimation Target=")" + target + R"(" Param=")" + param +
           R"("><Envelope><Keys><Key Time="0" Value="0" Linear="1"/><Key Time=")" + length + R"(" Value=")" +
           length + R"("/></Keys></Envelope></PrimitiveAnimation></double>)";
}

// A channel that writes 1 into its target, whatever the time.
std::string marker(const std::string& target)
{
    // The single key has no Time and adds no length, and bind alone is enough to write it.
    return R"(<double><PrimitiveAnimation Target=")" + target +
           R"(" Param="Mark"><Envelope><Keys><Key Value="1"/></Keys></Envelope></PrimitiveAnimation></double>)";
}

// root
//  +- x
//  |   +- a
//  |       +- b
//  |       +- y
//  |           +- c
//  +- b
class AnimationTest : public testing::Test {
protected:
    // The references are set in the order they are declared, so a parent has to stand before its
    // children. Two nodes are named "b", one under the root and one under a, which lets the path
    // cases tell them apart.
    TestNode root{"root"};
    TestNode& x = root.add("x");
    TestNode& a = x.add("a");
    TestNode& a_b = a.add("b");
    TestNode& y = a.add("y");
    TestNode& c = y.add("c");
    TestNode& b = root.add("b");

    // A node left out here would be neither cleared nor checked by the path test. The list
    // includes y and c, so it must not be used after a test has removed them.
    std::vector<TestNode*> all() { return {&root, &x, &a, &a_b, &y, &c, &b}; }

    // The nodes the marker was written into.
    std::vector<const TestNode*> marked()
    {
        std::vector<const TestNode*> nodes;
        for (const TestNode* node : all()) {
            // Tests for the entry without creating it; operator[] would add one and make the node
            // look marked from then on.
            if (node->numbers.contains("Mark"))
                nodes.push_back(node);
        }
        return nodes;
    }
};

TEST_F(AnimationTest, TargetPathsFindTheFirstNameBelowTheRootAndTheRestAmongDirectChildren)
{
    // Recursion applies to the first name only: "a" is found below x, but "a|c" fails because c is
    // a grandchild of a. An empty path means the root. A separator at the end is ignored, while an
    // empty name at the start or in the middle matches nothing.
    const struct {
        const char* target;
        bool recursive;
        const TestNode* found; // null: not found
    } cases[] = {
        {"", false, &root},
        {"b", false, &b},
        {"a", false, nullptr},
        {"a", true, &a},
        {"a|b", true, &a_b},
        {"a|c", true, nullptr},
        {"x|a|b", false, &a_b},
        {"x|a|y|c", false, &c},
        {"a|", true, &a},
        {"|a", true, nullptr},
        {"x||a", false, nullptr},
        {"missing", true, nullptr},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.target) + (t.recursive ? " recursive" : ""));
        // The tree is shared by the cases, so marks left by an earlier one would be counted again.
        for (TestNode* node : all())
            node->numbers.clear();
        // Parsed anew for each case, because an animation that has been bound does not look its
        // targets up again.
        Animation animation = parse_animation("<Animation>" + marker(t.target) + "</Animation>");
        EXPECT_EQ(animation.bind(root, t.recursive), t.found != nullptr);
        if (t.found != nullptr)
            EXPECT_EQ(marked(), std::vector<const TestNode*>{t.found});
        else
            EXPECT_TRUE(marked().empty());
    }
}

TEST_F(AnimationTest, AnUnresolvedPathFailsTheBindWhileTheOtherChannelsRun)
{
    // The path that leads nowhere stands between two good ones, so stopping at it would leave c
    // without its writes.
    Animation animation =
        parse_animation("<Animation>" + number_channel("x") + number_channel("nowhere") + number_channel("c") +
                        "</Animation>");
    EXPECT_FALSE(animation.bind(root, true));
    // The start value is written although bind returned false; a failed bind still leaves a
    // running animation.
    EXPECT_EQ(x.take_log(), Log{"Alpha=0"});
    EXPECT_EQ(c.take_log(), Log{"Alpha=0"});

    animation.advance(0.5);
    EXPECT_EQ(x.take_log(), Log{"Alpha=0.5"});
    EXPECT_EQ(c.take_log(), Log{"Alpha=0.5"});
}

TEST_F(AnimationTest, BindingAgainRewindsWithoutLookingTargetsUp)
{
    for (const char* second : {"b", "nowhere"}) {
        SCOPED_TRACE(second);
        Animation animation =
            parse_animation("<Animation>" + number_channel("a") + number_channel(second) + "</Animation>");
        const bool first_bind = animation.bind(root, true);
        EXPECT_EQ(first_bind, std::string(second) == "b");
        // Moves away from 0 so that the rewind by the second bind can be seen.
        animation.advance(1.25);
        a.take_log();
        // Lookups start at the root, so its counter staying at 0 shows that no path was searched
        // again.
        root.lookups = 0;

        // A repeated bind returns true even when the first one missed a target, so the first
        // result is the one that tells whether the paths were found.
        EXPECT_TRUE(animation.bind(root, true));
        EXPECT_EQ(root.lookups, 0);
        EXPECT_EQ(animation.get_time(), 0.0);
        EXPECT_EQ(a.take_log(), Log{"Alpha=0"});
    }
}

TEST_F(AnimationTest, AdvanceClampsAndAdvanceLoopedWraps)
{
    // For advance the result is the part of the step that did not fit: 1.5 + 1.0 = 2.5 stops at
    // 2.0 and gives 0.5, and it is negative past the start. For advance_looped it is the number of
    // lengths crossed, positive in both directions: 0.5 - 5.0 = -4.5 needs three lengths of 2 to
    // reach 1.5, so 3. Landing exactly on the end counts as a crossing and gives time 0.
    const struct {
        const char* label;
        float speed;
        double start;
        bool looped;
        double dt;
        double time;
        double result;
    } cases[] = {
        {"advance inside", 1.0f, 0.5, false, 1.0, 1.5, 0.0},
        {"advance past the end", 1.0f, 1.5, false, 1.0, 2.0, 0.5},
        {"advance back past the start", 2.0f, 1.0, false, -1.0, 0.0, -1.0},
        {"advance backwards at half speed", 0.5f, 1.0, false, -1.0, 0.5, 0.0},
        {"looped inside", 1.0f, 0.5, true, 0.25, 0.75, 0.0},
        {"looped past the end", 1.0f, 1.5, true, 1.0, 0.5, 1.0},
        {"looped back past the start", 1.0f, 0.5, true, -2.0, 0.5, 1.0},
        {"looped several lengths back", 1.0f, 0.5, true, -5.0, 1.5, 3.0},
        {"looped several lengths on", 1.0f, 1.5, true, 7.0, 0.5, 4.0},
        {"looped with speed", 3.0f, 0.5, true, 1.0, 1.5, 1.0},
        {"looped to the end wraps to the start", 1.0f, 1.5, true, 0.5, 0.0, 1.0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.label);
        Animation animation = parse_animation("<Animation>" + number_channel("") + "</Animation>");
        // The expected times are worked out for a length of 2, so a different length makes the
        // rest meaningless.
        ASSERT_EQ(animation.get_length(), 2.0);
        animation.bind(root, false);
        animation.set_speed(t.speed);
        // The start is a plain time that the speed does not scale; the speed multiplies just the
        // step.
        animation.set_time(t.start);
        // Clears the value written by set_time, so the number read below comes from the step
        // itself.
        root.numbers.clear();

        const double result = t.looped ? animation.advance_looped(t.dt) : animation.advance(t.dt);
        EXPECT_DOUBLE_EQ(animation.get_time(), t.time);
        EXPECT_DOUBLE_EQ(result, t.result);
        // The channel computes in single precision, hence the tolerance.
        EXPECT_NEAR(root.numbers["Alpha"], t.time, 1e-6);
    }
}

TEST_F(AnimationTest, HugeLoopedStepsStayInsideTheLength)
{
    // Doubles of this size lie much further apart than the length of 2, so no exact remainder is
    // expected, just a time within the range.
    for (const double dt : {1e300, -1e300, 1e18}) {
        SCOPED_TRACE(dt);
        Animation animation = parse_animation("<Animation>" + number_channel("") + "</Animation>");
        animation.bind(root, false);
        const int periods = animation.advance_looped(dt);
        // A count that overflowed int could come out negative.
        EXPECT_GE(periods, 0);
        EXPECT_GE(animation.get_time(), 0.0);
        EXPECT_LE(animation.get_time(), 2.0);
    }
    Animation animation = parse_animation("<Animation>" + number_channel("") + "</Animation>");
    // 1e300 / 2 lengths do not fit an int, so the count stops at the largest one. The animation is
    // not bound here; the time moves without targets.
    EXPECT_EQ(animation.advance_looped(1e300), std::numeric_limits<int>::max());
}

TEST_F(AnimationTest, StepsThatAreNotFiniteAreIgnored)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // Infinity times a step of 0 is not a number, so the second case fails if just a nonzero step
    // is guarded against. The scaled step has to be finite, not merely the dt passed in.
    const struct {
        const char* label;
        float speed;
        double dt;
    } cases[] = {
        {"infinite speed", infinity, 0.1},
        {"infinite speed standing still", infinity, 0.0},
        {"infinite step", 1.0f, std::numeric_limits<double>::infinity()},
        {"infinite step back", 1.0f, -std::numeric_limits<double>::infinity()},
        {"step that is no number", 1.0f, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.label);
        for (const bool looped : {false, true}) {
            Animation animation = parse_animation("<Animation>" + number_channel("") + "</Animation>");
            animation.bind(root, false);
            // Set while the speed is still normal, and away from 0, so a step that reset the time
            // would be noticed.
            animation.set_time(0.5);
            animation.set_speed(t.speed);
            root.numbers.clear();
            EXPECT_EQ(looped ? animation.advance_looped(t.dt) : animation.advance(t.dt), 0.0);
            EXPECT_EQ(animation.get_time(), 0.5);
            // An ignored step writes nothing, not even the unchanged value again.
            EXPECT_TRUE(root.numbers.empty());

            // Nothing is poisoned: finite steps still move it.
            animation.set_speed(1.0f);
            looped ? animation.advance_looped(0.25) : animation.advance(0.25);
            EXPECT_EQ(animation.get_time(), 0.75);
        }
    }
}

TEST_F(AnimationTest, AnAnimationOfNoLengthLoopsWithoutWritingAndAdvancesToItsStart)
{
    // A single key at 0 gives a length of 0, so a loop has no period to divide the step by.
    Animation animation = parse_animation(
        R"(<Animation Speed="2"><double><PrimitiveAnimation Param="Alpha"><Envelope><Keys><Key Value="4"/>)"
        R"(</Keys></Envelope></PrimitiveAnimation></double></Animation>)");
    EXPECT_EQ(animation.get_length(), 0.0);
    EXPECT_TRUE(animation.bind(root, false));
    EXPECT_EQ(root.take_log(), Log{"Alpha=4"});

    // Reports one crossing whatever the lengths would be, and leaves the target alone.
    EXPECT_EQ(animation.advance_looped(0.5), 1);
    EXPECT_TRUE(root.take_log().empty());

    // The scaled step is 0.5 * 2 = 1.0. The time cannot leave 0, so the whole step comes back as
    // the rest, but the value is written again.
    EXPECT_DOUBLE_EQ(animation.advance(0.5), 1.0);
    EXPECT_EQ(root.take_log(), Log{"Alpha=4"});
    EXPECT_EQ(animation.get_time(), 0.0);
}

TEST_F(AnimationTest, SetProgressIsAFractionOfTheLength)
{
    Animation animation = parse_animation("<Animation>" + number_channel("") + "</Animation>");
    animation.bind(root, false);
    // A quarter of the length of 2 is 0.5 s.
    animation.set_progress(0.25);
    EXPECT_EQ(animation.get_time(), 0.5);
    EXPECT_EQ(root.numbers["Alpha"], 0.5);
}

TEST_F(AnimationTest, ChannelsWriteEveryKindInKindOrderThenCommandsFire)
{
    // File order is the reverse of the writing order.
    Animation animation = parse_animation(R"(<Animation>
        <Commands><Command><Execute Time="0" Name="Start"/></Command></Commands>
        <FilesystemString><PrimitiveAnimation Param="Texture"><Envelope><Keys><Key Value="Data\Sky.PNG"/>
            </Keys></Envelope></PrimitiveAnimation></FilesystemString>
        <WString><PrimitiveAnimation Param="Text"><Envelope><Keys><Key Value="Hello"/></Keys></Envelope>
            </PrimitiveAnimation></WString>
        <MathVector3f><PrimitiveAnimation Param="Position"><EnvelopeTCB><Keys><Key Value="1 2 3"/></Keys>
            </EnvelopeTCB></PrimitiveAnimation></MathVector3f>
        <double><PrimitiveAnimation Param="Alpha"><Envelope><Keys><Key Value="0.25"/></Keys></Envelope>
            </PrimitiveAnimation></double>
        </Animation>)");
    // The command is due at time 0, so bind fires it as well, after the channel writes. The
    // texture path arrives in lower case with forward slashes.
    EXPECT_TRUE(animation.bind(root, false));
    EXPECT_EQ(root.take_log(),
              (Log{"Alpha=0.25", "Position=1 2 3", "Text=Hello", "Texture=data/sky.png", "!Start"}));
}

TEST_F(AnimationTest, NumberChannelsWriteFloatValuesWidened)
{
    Animation animation = parse_animation(
        R"(<Animation><double><PrimitiveAnimation Param="Alpha"><Envelope><Keys><Key Value="0.1"/></Keys>)"
        R"(</Envelope></PrimitiveAnimation></double></Animation>)");
    animation.bind(root, false);
    // 0.1 has no exact binary form, and its float and double roundings differ. The exact
    // comparison fails if the key were kept as a double.
    EXPECT_EQ(root.numbers["Alpha"], static_cast<double>(0.1f));
}

TEST_F(AnimationTest, TheEnvelopeGivenLastIsUsed)
{
    // The two envelopes differ in value and in length, so both checks tell which one is in use.
    // With the spline last the length is 3, not 4, so the envelope that was replaced no longer
    // counts.
    constexpr const char* plain = R"(<Envelope><Keys><Key Value="1"/><Key Time="4" Value="1"/></Keys></Envelope>)";
    constexpr const char* spline =
        R"(<EnvelopeTCB><Keys><Key Value="2"/><Key Time="3" Value="2"/></Keys></EnvelopeTCB>)";
    const struct {
        std::string children;
        double value;
        double length;
    } cases[] = {
        {std::string(plain) + spline, 2.0, 3.0},
        {std::string(spline) + plain, 1.0, 4.0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.children);
        Animation animation = parse_animation(R"(<Animation><double><PrimitiveAnimation Param="Alpha">)" +
                                              t.children + "</PrimitiveAnimation></double></Animation>");
        animation.bind(root, false);
        EXPECT_EQ(root.numbers["Alpha"], t.value);
        EXPECT_EQ(animation.get_length(), t.length);
    }
}

// Finite keys whose curves overflow single precision: a rise of 3e38 in
// 1e-7 s, steep polynomials, a swing from one end of the range to the
// other, and spline shapes held as doubles beyond the float range. Offsetting by many periods, extending in a line, or the spline's
// tangents overshoot; whatever the curve gives, the target only ever gets
// finite values.
TEST_F(AnimationTest, NoChannelWritesAValueThatIsNotFinite)
{
    const struct {
        const char* label;
        const char* kind;    // the channel element
        const char* element; // the envelope element
        const char* keys;
    } envelopes[] = {
        {"steep spline", "MathVector3f", "EnvelopeTCB",
         R"(<Key Time="0" Value="0 0 0"/><Key Time="1e-7" Value="3e38 3e38 3e38"/>)"},
        {"swinging spline", "double", "EnvelopeTCB",
         R"(<Key Time="0" Value="-3e38"/><Key Time="1e-7" Value="3e38"/><Key Time="2e-7" Value="-3e38"/>)"},
        {"spline of extreme shape", "double", "EnvelopeTCB",
         R"(<Key Time="0" Value="0" Tension="1e39"/><Key Time="1" Value="1" Continuity="-1e39" Bias="1e39"/>)"},
        {"steep polynomial", "double", "Envelope",
         R"(<Key Time="0" Value="0" Linear="3e38" Quadratic="3e38" Cubic="3e38"/><Key Time="1" Value="3e38"/>)"},
        {"steep polynomial vector", "MathVector3f", "Envelope",
         R"(<Key Time="-1" Value="-3e38 0 3e38" Linear="3e38 3e38 -3e38"/>)"
         R"(<Key Time="1e-7" Value="3e38 -3e38 3e38"/>)"},
    };
    const char* behaviours[] = {"CONSTANT", "LINEAR", "REPEAT", "OSCILLATE", "OFFSET"};
    // Covers times between and just outside the close keys, far away on both sides, beyond the
    // float range, and infinite or not a number.
    const double times[] = {
        1e9, -1e9, 1.5e-7, -2.5e-7, 0.5, 3e38, -3e38, 1e300, std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    for (const auto& envelope : envelopes) {
        for (const char* behave : behaviours) {
            SCOPED_TRACE(std::string(envelope.label) + " " + behave);
            // The behaviour is used on both sides of the keys. Both channel kinds can write to
            // "Position" because the test node accepts any property name.
            Animation animation = parse_animation(
                std::string("<Animation><") + envelope.kind + R"(><PrimitiveAnimation Param="Position"><)" +
                envelope.element + " PreBehave=\"" + behave + "\" PostBehave=\"" + behave + "\"><Keys>" +
                envelope.keys + "</Keys></" + envelope.element + "></PrimitiveAnimation></" + envelope.kind +
                "></Animation>");
            animation.bind(root, false);
            for (const double t : times)
                animation.set_time(t);
            // Holds the write made by bind as well as those of the times above.
            const Log log = root.take_log();
            // The first key's own value, at least, was written.
            EXPECT_FALSE(log.empty());
            // The values are logged through "%g", which prints infinities and non-numbers as text
            // containing "inf" or "nan". The property name must therefore contain neither.
            for (const std::string& write : log) {
                EXPECT_EQ(write.find("inf"), std::string::npos) << write;
                EXPECT_EQ(write.find("nan"), std::string::npos) << write;
            }
        }
    }
}

TEST_F(AnimationTest, LengthIsTheLatestEndOfAnyChannelOrTrack)
{
    // Keys at 0 and -3 end at 0, since a length is not negative. The command at 7 s outlasts the
    // channel's 2 s and sets the length alone.
    const struct {
        const char* label;
        std::string body;
        double length;
    } cases[] = {
        {"no channels", "", 0.0},
        {"keys before 0 count as 0", number_channel("", "Alpha", "-3"), 0.0},
        {"the latest channel", number_channel("", "Alpha", "2") + number_channel("", "Beta", "5"), 5.0},
        {"a command track", number_channel("") + R"(<Commands><Command><Execute Time="7"/></Command></Commands>)",
         7.0},
        {"a nested animation adds channels",
         number_channel("") + "<Animation>" + number_channel("", "Beta", "3") + "</Animation>", 3.0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.label);
        EXPECT_EQ(parse_animation("<Animation>" + t.body + "</Animation>").get_length(), t.length);
    }
}

TEST_F(AnimationTest, ANestedAnimationAddsChannelsAndReplacesTheSpeed)
{
    // The inner speed of 0.5 replaces the outer 3 for the outer channel too: a step of 2.0 moves
    // both targets to 1.0.
    Animation animation = parse_animation(R"(<Animation Speed="3">)" + number_channel("a") +
                                          R"(<Animation Speed="0.5">)" + number_channel("x") +
                                          "</Animation></Animation>");
    EXPECT_EQ(animation.get_speed(), 0.5);
    EXPECT_TRUE(animation.bind(root, true));
    animation.advance(2.0);
    EXPECT_EQ(a.numbers["Alpha"], 1.0);
    EXPECT_EQ(x.numbers["Alpha"], 1.0);
}

TEST_F(AnimationTest, ACopyIsUnboundAndDrivesTheTreeItIsBoundTo)
{
    Animation original = parse_animation(R"(<Animation Speed="2">)" + number_channel("a") + "</Animation>");
    EXPECT_TRUE(original.bind(root, true));
    // 0.25 at speed 2 puts the original at 0.5, the time the copy must start with.
    original.advance(0.25);
    a.take_log();

    // Here "a" is a direct child of the root, so a bind without recursion finds it.
    TestNode other_root("other");
    TestNode& other_a = other_root.add("a");
    Animation copy(original);
    EXPECT_EQ(copy.get_speed(), 2.0);
    EXPECT_EQ(copy.get_length(), 2.0);
    EXPECT_EQ(copy.get_time(), 0.5);
    // Unbound, so binding looks the targets up in the new tree.
    EXPECT_TRUE(copy.bind(other_root, false));
    // Bind took the copy back to 0 and wrote that, and 0.5 at speed 2 brings it to 1; hence the
    // two entries.
    copy.advance(0.5);
    EXPECT_EQ(other_a.take_log(), (Log{"Alpha=0", "Alpha=1"}));
    EXPECT_TRUE(a.take_log().empty());

    // The original goes on from its own 0.5 to 1.5, untouched by the copy's rewind and steps.
    original.advance(0.5);
    EXPECT_EQ(a.take_log(), Log{"Alpha=1.5"});
    EXPECT_TRUE(other_a.take_log().empty());

    // Starts with a channel for "b", which the other tree lacks, so the bind below succeeds only
    // if assignment dropped the old channels.
    Animation assigned = parse_animation("<Animation>" + number_channel("b") + "</Animation>");
    assigned = original;
    EXPECT_TRUE(assigned.bind(other_root, false));
    EXPECT_EQ(other_a.take_log(), Log{"Alpha=0"});
    // Assigning an empty animation to a bound one also takes away its channels, so the advance
    // below has nothing to write.
    assigned = Animation();
    EXPECT_EQ(assigned.get_length(), 0.0);
    assigned.advance(1.0);
    EXPECT_TRUE(other_a.take_log().empty());
}

TEST_F(AnimationTest, AChannelWhoseTargetDiedIsSkipped)
{
    // The channel for c comes first, so giving up at the dead target would keep x from being
    // written.
    Animation animation =
        parse_animation("<Animation>" + number_channel("c") + number_channel("x") + "</Animation>");
    EXPECT_TRUE(animation.bind(root, true));
    // Destroys y and c with it; both references dangle for the rest of the test.
    a.remove(y);
    animation.advance(1.0);
    EXPECT_EQ(x.numbers["Alpha"], 1.0);
}

TEST_F(AnimationTest, MalformedAnimationsFailTheLoad)
{
    // Apart from unknown attributes and elements, these hold numbers that do not parse and a
    // behaviour in lower case: "repeat" is refused where "REPEAT" loads.
    const char* cases[] = {
        R"(<Animation Loop="true"/>)",
        R"(<Animation Speed="fast"/>)",
        R"(<Animation><float/></Animation>)",
        R"(<Animation><double Count="1"/></Animation>)",
        R"(<Animation><double><Channel/></double></Animation>)",
        R"(<Animation><double><PrimitiveAnimation Name="x"/></double></Animation>)",
        R"(<Animation><double><PrimitiveAnimation><Keys/></PrimitiveAnimation></double></Animation>)",
        R"(<Animation><WString><PrimitiveAnimation><EnvelopeTCB LoopKeys="true"/>)"
        R"(</PrimitiveAnimation></WString></Animation>)",
        R"(<Animation><MathVector3f><PrimitiveAnimation><Envelope PreBehave="repeat"/>)"
        R"(</PrimitiveAnimation></MathVector3f></Animation>)",
        R"(<Animation><Commands Target="a"/></Animation>)",
        R"(<Animation><Commands><Command Name="a"/></Commands></Animation>)",
        R"(<Animation><Commands><Command><Execute Time="later"/></Command></Commands></Animation>)",
        R"(<Animation><Commands><Command><Execute Delay="1"/></Command></Commands></Animation>)",
    };
    // Done here because parse_animation, which does it for the other tests, expects the load to
    // succeed.
    xml::testing_support::ensure_log();
    for (const char* document : cases) {
        SCOPED_TRACE(document);
        Animation animation;
        EXPECT_FALSE(xml::testing_support::load(document, animation, "Animation"));
    }
}

} // namespace
} // namespace norv::animate
