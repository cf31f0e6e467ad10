/*
 * Plays small command tracks on a tree of test nodes and compares the events logged at a node with
 * the expected list. The usual path is to parse an animation from XML text, bind it to a root,
 * move its time and take a node's log. Taking a log also empties it, so the next expectation sees
 * only what fired since.
 */
#include "norv/animate/command.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/animate_test_support.h"

namespace norv::animate {
namespace {

using testing_support::parse_animation;
using testing_support::TestNode;
using Log = std::vector<std::string>;

// One track on the root with the events, given as Execute elements.
Animation track(const std::string& events)
{
    // With no Target attribute the events are logged at the bound root itself. The text goes in
    // unescaped, so it must be well-formed XML.
    return parse_animation("<Animation><Commands><Command>" + events + "</Command></Commands></Animation>");
}

TEST(CommandTest, ALoopFiresEveryEventOncePerPassAndAcrossTheWrapInListOrder)
{
    TestNode root("root");
    Animation animation = track(R"(<Execute Time="0" Name="Zero"/><Execute Time="0.5" Name="Half"/>)"
                                R"(<Execute Time="1" Name="One"/>)");
    ASSERT_EQ(animation.get_length(), 1.0);
    // Binding already plays time 0: "!Zero" is logged before any time is set.
    EXPECT_TRUE(animation.bind(root, false));
    EXPECT_EQ(root.take_log(), Log{"!Zero"});

    animation.advance_looped(0.4);
    EXPECT_TRUE(root.take_log().empty());
    animation.advance_looped(0.4);
    EXPECT_EQ(root.take_log(), Log{"!Half"});
    // From 0.8 the step passes 1.0 and wraps to 0.2. One is passed first, yet Zero is logged first
    // because it is listed first.
    EXPECT_EQ(animation.advance_looped(0.4), 1);
    EXPECT_EQ(root.take_log(), (Log{"!Zero", "!One"}));
}

TEST(CommandTest, ListOrderNotTimeOrderDecidesWhichFiresFirst)
{
    TestNode root("root");
    Animation animation = track(R"(<Execute Time="1" Name="One"/><Execute Time="0" Name="Zero"/>)");
    animation.bind(root, false);
    animation.set_time(0.8);
    root.take_log();
    animation.set_time(0.2);
    EXPECT_EQ(root.take_log(), (Log{"!One", "!Zero"}));
}

TEST(CommandTest, EventsFireWhenTheTimePassesThem)
{
    // Forwards, an event fires if previous < event <= time. Backwards counts as a wrap: it fires
    // if event > previous or event <= time, so 0.5 to 0.25 fires the event at 1, while 1.5 to 0.5
    // does not.
    const struct {
        const char* label;
        double previous;
        double time;
        Log fired;
    } cases[] = {
        {"an event at the new time fires", 0.5, 1.0, {"!A"}},
        {"an event at the previous time does not", 1.0, 1.5, {}},
        {"an event between fires", 0.5, 1.5, {"!A"}},
        {"the same time again fires nothing", 1.0, 1.0, {}},
        {"back to before the event: nothing passed", 1.5, 0.5, {}},
        {"back to the event's time fires it", 1.5, 1.0, {"!A"}},
        {"back from before the event fires it", 0.5, 0.25, {"!A"}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.label);
        TestNode root("root");
        Animation animation = track(R"(<Execute Time="1" Name="A"/>)");
        animation.bind(root, false);
        animation.set_time(t.previous);
        root.take_log();
        animation.set_time(t.time);
        EXPECT_EQ(root.take_log(), t.fired);
    }
}

TEST(CommandTest, TracksFireOnTheirOwnTargets)
{
    TestNode root("root");
    TestNode& door = root.add("door");
    TestNode& lamp = root.add("room").add("lamp");
    Animation animation = parse_animation(R"(<Animation><Commands>
        <Command Target="door"><Execute Time="0.5" Name="Open"/></Command>
        <Command Target="room|lamp"><Execute Time="0.5" Name="On"/></Command>
        </Commands></Animation>)");
    EXPECT_TRUE(animation.bind(root, false));
    animation.set_time(0.5);
    EXPECT_EQ(door.take_log(), Log{"!Open"});
    EXPECT_EQ(lamp.take_log(), Log{"!On"});
    EXPECT_TRUE(root.take_log().empty());
}

TEST(CommandTest, TracksWithoutTargetOrEventsNeverFire)
{
    TestNode root("root");
    TestNode& door = root.add("door");
    Animation animation = parse_animation(R"(<Animation><Commands>
        <Command Target="window"><Execute Time="0" Name="Open"/></Command>
        <Command Target="door"/>
        <Command Target="door"><Execute Time="0.5" Name="Open"/></Command>
        </Commands></Animation>)");
    // The missing "window" makes the bind answer false, but the tracks that found their node still
    // play.
    EXPECT_FALSE(animation.bind(root, false));
    animation.advance(1.0);
    EXPECT_EQ(door.take_log(), Log{"!Open"});
    EXPECT_TRUE(root.take_log().empty());

    root.remove(door);
    // Time goes back and passes 0.5 again with the bound door out of the tree; the calls only have
    // to return.
    animation.set_time(0.0);
    animation.set_time(1.0);
}

TEST(CommandTest, TheLengthIsTheTimeOfTheEventListedLast)
{
    const struct {
        const char* events;
        double length;
    } cases[] = {
        {"", 0.0},
        {R"(<Execute Time="2"/>)", 2.0},
        {R"(<Execute Time="2"/><Execute Time="0.5"/>)", 0.5},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.events);
        EXPECT_EQ(track(t.events).get_length(), t.length);
    }
}

} // namespace
} // namespace norv::animate
