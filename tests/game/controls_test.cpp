/*
 * Loads controls from small XML documents and checks what comes out: hit rectangles, node links,
 * state animations, included files, refused input and collections. Most tests go through the
 * fixture's one() or read(), which load into a scene of "panel", "knob" and "label", and then
 * drive the result by hand with Update. Both helpers leave the scene nodes shared, so a moved node
 * affects whatever follows in the same test. The control made by one() lives in the fixture's
 * "held", which the next call replaces; a reference from an earlier call must not be used after
 * that.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "game/controls/button.h"
#include "game/controls/control_types.h"
#include "game/controls/scroll.h"
#include "game/controls/slider.h"
#include "game/properties.h"
#include "norv/animate/animation.h"
#include "norv/lib3d/node/sprite.h"

namespace game::testing_support {
namespace {

using controls::Button;
using controls::ButtonImpl;
using controls::ControlImpl;
using controls::Scroll;
using controls::Slider;

TEST_F(ControlsTest, RectanglesKeepTheirEdgesInOrder)
{
    // The value holds left, bottom, width and height, in the order SetHitTestRect takes them; the
    // point is tested against the edges computed from them.
    struct Case {
        const char* value;
        float inside_x, inside_y;
        bool inside;
    };
    // For "10 20 30 -40" the edges are x 10 to 40 and y 20 to 20 - 40 = -20, which become -20 to
    // 20. For a width of -30 the right edge is 10 - 30 = -20, left of the left edge 10, and is not
    // swapped, so no x can satisfy both, not even 10 itself.
    const Case cases[] = {
        {"10 20 30 -40", 20.0f, 0.0f, true},    // a negative height is swapped
        {"10 20 30 -40", 20.0f, -20.0f, true},  // bottom edge inclusive
        {"10 20 30 -40", 20.0f, -20.5f, false},
        {"10 20 30 40", 40.0f, 60.0f, true},    // top-right corner inclusive
        {"10 20 -30 40", 0.0f, 30.0f, false},   // a negative width holds nothing
        {"10 20 -30 40", 10.0f, 30.0f, false},
    };
    for (const Case& c : cases) {
        Slider& slider = one<Slider>(std::string("<Slider><HitTest><Rectangle Value='") + c.value +
                                     "'/></HitTest></Slider>");
        EXPECT_EQ(slider.GetBounds().Contains(c.inside_x, c.inside_y), c.inside)
            << c.value << " at " << c.inside_x << ", " << c.inside_y;
    }
    Slider& slider = one<Slider>("<Slider><HitTest><Rectangle Value='10 20 30 -40'/></HitTest></Slider>");
    // Checked on the fields as well, because Contains alone would not tell which edge was stored
    // as the top.
    EXPECT_EQ(slider.GetBounds().top, 20.0f);
    EXPECT_EQ(slider.GetBounds().bottom, -20.0f);
}

TEST_F(ControlsTest, AControlWithoutRectangleGetsTheEmptyOneAtTheOrigin)
{
    // No child element at all: the control is still made.
    Slider& slider = one<Slider>("<Slider Name='bare'/>");
    EXPECT_EQ(slider.GetName(), norv::Atom("bare"));
    // Edges are inclusive, so a rectangle of no size still holds one point, its own corner. A step
    // of 0.001 to either side is already outside.
    EXPECT_TRUE(slider.GetBounds().Contains(0.0f, 0.0f));
    EXPECT_FALSE(slider.GetBounds().Contains(0.0f, 0.001f));
    EXPECT_FALSE(slider.GetBounds().Contains(-0.001f, 0.0f));
}

TEST_F(ControlsTest, AFreshShapeHoldsNoPoint)
{
    const controls::HitRect fresh;
    // A comparison with NaN is false, so an unset shape holds nothing, not even the origin. That
    // sets it apart from the zero rectangle which a loaded control gets.
    EXPECT_TRUE(std::isnan(fresh.left));
    EXPECT_FALSE(fresh.Contains(0.0f, 0.0f));
    // The flag is true from the start, so it says nothing about whether the edges were set.
    EXPECT_TRUE(fresh.live);
}

TEST_F(ControlsTest, ALinkedControlFollowsItsMovedNodeAndComesBackOnce)
{
    // The parent is moved to show that the link follows the node's own position: with "panel" at
    // (100, 100) and "knob" at its origin, the rectangle stays at 0 to 10.
    panel->set_position({100.0f, 100.0f, 0.0f});
    Slider& linked = one<Slider>("<Slider Node='knob' Link='true'><HitTest><Rectangle Value='0 0 10 10'/>"
                                 "</HitTest></Slider>");
    ASSERT_EQ(linked.GetNode(), knob);
    // The qualified call runs the base update directly, past any override in the control's kind,
    // so the link is tested by itself.
    linked.ControlImpl::Update(0.1);
    EXPECT_TRUE(linked.GetBounds().Contains(5.0f, 5.0f));

    // The rectangle 0 to 10 shifted by 5 becomes 5 to 15, so 14 is inside and 2 is not. The shift
    // is taken from the loaded rectangle and not added up over updates.
    knob->set_position({5.0f, 5.0f, 0.0f});
    linked.ControlImpl::Update(0.1);
    EXPECT_TRUE(linked.GetBounds().Contains(14.0f, 14.0f));
    EXPECT_FALSE(linked.GetBounds().Contains(2.0f, 2.0f));

    // Back at a zero offset the loaded rectangle has to return, or the control would stay at 5 to
    // 15.
    knob->set_position({0.0f, 0.0f, 0.0f});
    linked.ControlImpl::Update(0.1);
    EXPECT_TRUE(linked.GetBounds().Contains(2.0f, 2.0f));
    // Once restored, a later change of the rectangle is not undone.
    linked.SetHitTestRect(50.0f, 50.0f, 1.0f, 1.0f);
    // The node still stands at zero here. If the restore ran on each such update, the old 0 to 10
    // would overwrite the new 50 to 51.
    linked.ControlImpl::Update(0.1);
    EXPECT_TRUE(linked.GetBounds().Contains(50.5f, 50.5f));
}

TEST_F(ControlsTest, ALinkedControlTakesTheRectangleOfItsSprite)
{
    // "knob" holds a hidden sprite and then a visible one; "label" is a sprite.
    auto* hidden = new norv::lib3d::node::Sprite(norv::Atom("hidden"), knob);
    // The hidden sprite comes first among the children, so a search that ignored visibility would
    // pick it instead of "face".
    hidden->set_visible(false);
    auto* face = new norv::lib3d::node::Sprite(norv::Atom("face"), knob);
    auto* badge = new norv::lib3d::node::Sprite(norv::Atom("badge"), label);
    // All three sprites get the same size, so just the position tells which one was used. With the
    // anchor at (0, 0) the position is the lower left corner.
    for (norv::lib3d::node::Sprite* sprite : {hidden, face, badge}) {
        sprite->set_width(20.0f);
        sprite->set_height(10.0f);
        sprite->set_anchor({0.0f, 0.0f});
    }
    face->set_position({100.0f, 50.0f, 0.0f});
    badge->set_position({-40.0f, -30.0f, 0.0f});
    // Buttons: the further kinds do not follow their nodes.
    held = read("<Controls><Button Node='knob' Link='true'/><Button Node='badge' Link='true'>"
                "<HitTest><Rectangle Value='0 0 1 1'/></HitTest></Button></Controls>");
    for (const auto& control : held)
        control->GetImpl()->Update(0.1);

    // These are references into the controls, so the later checks read the bounds as the last
    // Update left them, without fetching them again.
    const controls::HitRect& through_child = held[0]->GetImpl()->GetBounds();
    // The node "knob" is no sprite itself, so its visible child supplies the rectangle: 100 to 100
    // + 20 across and 50 to 50 + 10 upwards.
    EXPECT_EQ(through_child.left, 100.0f);
    EXPECT_EQ(through_child.bottom, 50.0f);
    EXPECT_EQ(through_child.right, 120.0f);
    EXPECT_EQ(through_child.top, 60.0f);
    // The linked node is itself a sprite and wins over the loaded rectangle of 0 to 1: the top is
    // -30 + 10 = -20.
    const controls::HitRect& own = held[1]->GetImpl()->GetBounds();
    EXPECT_EQ(own.left, -40.0f);
    EXPECT_EQ(own.top, -20.0f);

    // The sprite is followed every update.
    badge->set_position({0.0f, 0.0f, 0.0f});
    held[1]->GetImpl()->Update(0.1);
    EXPECT_EQ(own.left, 0.0f);

    // A first visible child that is no sprite falls back to the rectangle
    // that follows the node.
    face->set_visible(false);
    // With both sprites hidden, this plain node is the first visible child of "knob". The parent
    // given to the constructor takes it into the scene, so no pointer is kept.
    new norv::lib3d::node::Node(norv::Atom("plain"), knob);
    knob->set_position({5.0f, 5.0f, 0.0f});
    // The rectangle is set anew because the bounds still hold the sprite's edges. Shifted by the
    // node's (5, 5), 0 to 10 becomes 5 to 15.
    held[0]->GetImpl()->SetHitTestRect(0.0f, 0.0f, 10.0f, 10.0f);
    held[0]->GetImpl()->Update(0.1);
    EXPECT_EQ(through_child.left, 5.0f);
    EXPECT_EQ(through_child.top, 15.0f);
}

TEST_F(ControlsTest, OnlyALinkedControlBindsItsNode)
{
    Slider& unlinked = one<Slider>("<Slider Node='knob'><HitTest><Rectangle Value='0 0 10 10'/></HitTest></Slider>");
    // Without Link='true' the Node attribute binds nothing, so moving "knob" by 50 leaves the
    // rectangle at 0 to 10.
    EXPECT_EQ(unlinked.GetNode(), nullptr);
    knob->set_position({50.0f, 0.0f, 0.0f});
    unlinked.ControlImpl::Update(0.1);
    EXPECT_TRUE(unlinked.GetBounds().Contains(5.0f, 5.0f));

    // A linked name that finds nothing leaves the control unbound.
    Slider& lost = one<Slider>("<Slider Node='nothing' Link='TRUE'/>");
    // Link is accepted in capitals too, and a slider with an unknown node still loads. A button is
    // stricter: its unknown node name is a failure.
    EXPECT_EQ(lost.GetNode(), nullptr);
    // An update has to cope with a linked control that has no node.
    lost.ControlImpl::Update(0.1);
}

TEST_F(ControlsTest, CastsAnswerByTypeName)
{
    // The controls keep their document order, so index 0 is the scroll and index 1 the button.
    held = read("<Controls><Scroll Name='s'/><Button Name='b' Node='panel'/></Controls>");
    ASSERT_EQ(held.size(), 2u);
    // A cast to the wrong kind answers null instead of failing, and a null control stays null, so
    // callers can test the result alone.
    EXPECT_EQ(controls::control_cast<Button>(held[0].get()), nullptr);
    EXPECT_EQ(controls::control_cast<Scroll>(held[0].get()), held[0].get());
    EXPECT_EQ(controls::control_cast<Button>(held[1].get()), held[1].get());
    EXPECT_EQ(controls::control_cast<Slider>(held[1].get()), nullptr);
    EXPECT_EQ(controls::control_cast<Button>(static_cast<controls::Control*>(nullptr)), nullptr);
}

TEST_F(ControlsTest, TheKindsAreMadeByTypeName)
{
    for (const char* type : {"Button", "Scroll", "Slider", "MoveButton", "TagButton", "MouseEventForward",
                             "PanArea"}) {
        EXPECT_TRUE(controls::IsControlType(norv::Atom(type))) << type;
        // Made straight from the factory, without a document, so the name and root come from the
        // arguments alone.
        const auto control = controls::CreateControl(norv::Atom(type), norv::Atom("n"), &root);
        ASSERT_NE(control, nullptr) << type;
        EXPECT_EQ(control->GetTypeName(), norv::Atom(type));
        EXPECT_EQ(control->GetName(), norv::Atom("n"));
        EXPECT_EQ(control->GetRootNode(), &root);
        // The control and its implementation must point at each other; a facade that named another
        // object would send calls to the wrong control.
        EXPECT_EQ(&control->GetImpl()->GetFacade(), control.get());
    }
    EXPECT_FALSE(controls::IsControlType(norv::Atom("Knob")));
    // An unknown kind gives null here and does not throw; the same name as an element makes a
    // document fail to load.
    EXPECT_EQ(controls::CreateControl(norv::Atom("Knob"), norv::Atom(), &root), nullptr);
}

TEST_F(ControlsTest, PropertiesAndNodeNameAreRead)
{
    Slider& slider = one<Slider>("<Slider Name='volume' Node='label'><Properties>"
                                 "<Property Name='ExclusiveHandler' Value='True'/></Properties></Slider>");
    // The node name is kept as text even though the slider is not linked. The Control:: prefix
    // picks that base's method.
    EXPECT_EQ(slider.Control::GetNodeName(), "label");
    // The fallback passed is false, so the check passes only when the property was stored and
    // 'True' was read as true.
    EXPECT_TRUE(slider.GetProperties().GetBool(norv::Atom("ExclusiveHandler"), false));
}

TEST_F(ControlsTest, StatesStartAtTheFirstAndPlayEachSwitchFromItsStart)
{
    // The states last 1, 2 and 3 units of time and move the node as far along x, so a time or a
    // position shows which state is playing.
    Button& button = one<Button>("<Button Node='knob'>" + button_states() + "</Button>");
    controls::ControlStatesImpl& states = *button.GetImpl()->GetStates();
    ASSERT_EQ(states.GetStateCount(), 3u);
    EXPECT_EQ(states.GetCurrentState(), norv::Atom("normal"));
    // The first state stands at its end, time 1, so a newly loaded control shows the finished pose
    // and does not play into it.
    EXPECT_EQ(states.GetCurrentAnimation()->get_time(), 1.0);

    states.SetState(norv::Atom("up"));
    EXPECT_EQ(states.GetCurrentState(), norv::Atom("up"));
    // A switch rewinds the new state; the next update of 0.5 then brings it to time 0.5 and the
    // node to about x = 0.5.
    EXPECT_LE(states.GetCurrentAnimation()->get_time(), 0.0);
    button.GetImpl()->Update(0.5);
    EXPECT_NEAR(states.GetCurrentAnimation()->get_time(), 0.5, 0.01);
    EXPECT_NEAR(knob->get_position().x, 0.5f, 0.02f);

    // Asking for the state that already plays must not rewind it, so the time stays near 0.5. An
    // unknown name likewise leaves "up" in place.
    states.SetState(norv::Atom("up"));
    EXPECT_NEAR(states.GetCurrentAnimation()->get_time(), 0.5, 0.01);
    states.SetState(norv::Atom("nope"));
    EXPECT_EQ(states.GetCurrentState(), norv::Atom("up"));

    // 0.5 + 5.0 would be 5.5, but the time stops at the length of "up", which is 2.
    button.GetImpl()->Update(5.0);
    EXPECT_EQ(states.GetCurrentAnimation()->get_time(), 2.0);
}

TEST_F(ControlsTest, EmptyStatesHaveNoCurrentState)
{
    Button& button = one<Button>("<Button Node='knob'><States/></Button>");
    controls::ControlStatesImpl& states = *button.GetImpl()->GetStates();
    // No current animation is a valid condition: SetState and Update both have to pass over the
    // null.
    EXPECT_EQ(states.GetCurrentAnimation(), nullptr);
    states.SetState(norv::Atom("normal"));
    EXPECT_EQ(states.GetCurrentAnimation(), nullptr);
    button.GetImpl()->Update(0.1);
}

TEST_F(ControlsTest, CopiedStatesBindToTheNewNode)
{
    Button& source = one<Button>("<Button Node='knob'>" + button_states() + "</Button>");
    auto copy = controls::CreateControl(norv::Atom("Button"), norv::Atom("copy"), &root);
    controls::ControlStatesImpl& states = *copy->GetImpl()->GetStates();
    // Remembered because loading the source may already have moved "knob"; what counts is that the
    // copy does not move it further.
    const float knob_x = knob->get_position().x;
    states.CopyStates(*source.GetImpl()->GetStates(), label);
    EXPECT_EQ(states.GetStateCount(), 3u);
    EXPECT_EQ(states.GetCurrentState(), norv::Atom("normal"));
    // "disable" runs from 0 to 3, so an update of 3.0 takes "label" to its end. A copy still bound
    // to the source's node would move "knob" instead.
    states.SetState(norv::Atom("disable"));
    copy->GetImpl()->Update(3.0);
    EXPECT_NEAR(label->get_position().x, 3.0f, 0.01f);
    EXPECT_EQ(knob->get_position().x, knob_x);

    // A state that binds nowhere under the new root is refused.
    norv::lib3d::node::Node lonely(norv::Atom("lonely"), nullptr);
    states.CopyStates(*source.GetImpl()->GetStates(), &lonely);
    // The count stays at 3 from the first copy: the refused states are not added, which would give
    // 6, and the earlier ones are not cleared.
    EXPECT_EQ(states.GetStateCount(), 3u);
}

TEST_F(ControlsTest, ControlsFilesAreIncludedInDocumentOrder)
{
    serve({{"data/more.controls", "<Controls><Slider Name='b'/><Resource Path='data/last.controls'/></Controls>"},
           {"data/last.controls", "<Controls><PanArea Name='c'/></Controls>"}});
    // Each file is expanded where its Resource stands, also inside another file: a, then b and the
    // nested c, then d. Appending files after the document's own controls would give a, d, b, c.
    held = read("<Controls><Scroll Name='a'/><Resource Path='data/more.controls'/><Slider Name='d'/></Controls>");
    ASSERT_EQ(held.size(), 4u);
    const char* names[] = {"a", "b", "c", "d"};
    for (std::size_t index = 0; index < 4; ++index)
        EXPECT_EQ(held[index]->GetName(), norv::Atom(names[index]));
}

TEST_F(ControlsTest, MalformedControlsAreRefused)
{
    // The groups are unknown elements and attributes, wrong counts or forms of numbers, values out
    // of range (1e39 exceeds the largest float, about 3.4e38), missing or doubled parts, and text
    // that is not complete XML. The slider with States shows that not every kind accepts them.
    const char* documents[] = {
        "<Controls><Knob/></Controls>",
        "<Controls><Slider Colour='red'/></Controls>",
        "<Controls><Slider Link='yes'/></Controls>",
        "<Controls><Slider><Colour/></Slider></Controls>",
        "<Controls><Slider><HitTest><Rectangle Value='1 2 3'/></HitTest></Slider></Controls>",
        "<Controls><Slider><HitTest><Rectangle Value='1 2 x 4'/></HitTest></Slider></Controls>",
        "<Controls><Slider><HitTest><Rectangle Value='1e39 0 1 1'/></HitTest></Slider></Controls>",
        "<Controls><Slider><HitTest><Rectangle Value=''/></HitTest></Slider></Controls>",
        "<Controls><Slider><HitTest><Rectangle Value='1 2 3 4' Other='1'/></HitTest></Slider></Controls>",
        "<Controls><Slider><HitTest><Rectangle/></HitTest></Slider></Controls>",
        "<Controls><Slider><HitTest/></Slider></Controls>",
        "<Controls><Slider><HitTest><Square Value='1 2 3 4'/></HitTest></Slider></Controls>",
        "<Controls><Slider><HitTest><Rectangle Value='1 2 3 4'/><Rectangle Value='1 2 3 4'/></HitTest>"
        "</Slider></Controls>",
        "<Controls><Slider><States/></Slider></Controls>",
        "<Controls><Button Node='knob'><States><State Name='a' Other='b'/></States></Button></Controls>",
        "<Controls><Button Node='knob'><States><State Name='a'/></States></Button></Controls>",
        "<Controls><Button Node='knob'><States><Mood/></States></Button></Controls>",
        "<Controls><Scroll><ContentSize Value='1'/></Scroll></Controls>",
        "<Controls><Scroll><PageSize Value='0.5 10'/></Scroll></Controls>",
        "<Controls><Scroll><PageSize Value='1e30 10'/></Scroll></Controls>",
        "<Controls><Scroll><ContentSize Value='1 2' Other='3'/></Scroll></Controls>",
        "<Controls><Resource/></Controls>",
        "<Controls><Slider/>",
        "garbage",
    };
    // accepted() counts both a false result and a thrown Gluck as a refusal, so this list does not
    // pin down which way a document fails.
    for (const char* document : documents)
        EXPECT_FALSE(accepted(document)) << document;
}

TEST_F(ControlsTest, FailuresSayWhatAndWhere)
{
    // "self" includes itself, and "ping" and "pong" include each other, so without a check on the
    // chain of open files the loading would not end. "absent" is deliberately not served.
    serve({{"data/self.controls", "<Controls><Resource Path='data/self.controls'/></Controls>"},
           {"data/ping.controls", "<Controls><Resource Path='data/pong.controls'/></Controls>"},
           {"data/pong.controls", "<Controls><Slider/><Resource Path='data/ping.controls'/></Controls>"},
           {"data/broken.controls", "<Controls><Slider>"},
           {"data/other.controls", "<Panel/>"}});
    const std::string collection = "game::controls::ControlCollectionLoaderImpl::OnNode";
    struct Case {
        std::string document;
        std::vector<std::string> failure;
    };
    // Each failure lists the method and its message; for included files the path follows. Missing,
    // malformed, wrongly rooted and circular files share one form, so the path is what identifies
    // the culprit.
    const Case cases[] = {
        {"<Button Node='nothing'/>", {"game::controls::ButtonImpl::OnNodeNameChanged", "Failed to find node \"nothing\""}},
        {"<Button Node='knob'><States><State Name='a'><Animation/><Animation/></State></States></Button>",
         {"game::controls::ControlStateLoader::OnNode",
          "Failed to load state animation because there already exists one"}},
        {"<Button Node='knob'><States><State Name='a'><Animation><MathVector3f><PrimitiveAnimation "
         "Target='missing' Param='Position'><EnvelopeTCB><Keys><Key Time='0' Value='0 0 0'/></Keys>"
         "</EnvelopeTCB></PrimitiveAnimation></MathVector3f></Animation></State></States></Button>",
         {"game::controls::ControlStateLoader::OnNode", "Failed to bind animation to a node"}},
        {"<Resource Path='data/broken.controls'/>", {collection, "load() failed", "data/broken.controls"}},
        {"<Resource Path='data/other.controls'/>", {collection, "load() failed", "data/other.controls"}},
        {"<Resource Path='data/absent.controls'/>", {collection, "load() failed", "data/absent.controls"}},
        {"<Resource Path='data/self.controls'/>", {collection, "load() failed", "data/self.controls"}},
        {"<Resource Path='data/ping.controls'/>", {collection, "load() failed", "data/ping.controls"}},
    };
    for (const Case& c : cases) {
        // loads() is used because accepted() catches the exception, which would leave failure_of
        // nothing to record.
        EXPECT_EQ(failure_of([&] { loads("<Controls>" + c.document + "</Controls>"); }), c.failure) << c.document;
    }
    // The constructors refuse a null root themselves, before any document is read.
    EXPECT_EQ(failure_of([] { controls::ControlLoader loader(norv::Atom("Slider"), nullptr); }),
              (std::vector<std::string>{"game::controls::ControlLoader::ControlLoader",
                                        "Root node undefined while creating control loader"}));
    EXPECT_EQ(failure_of([] { controls::ControlStateLoader loader(nullptr); }),
              (std::vector<std::string>{"game::controls::ControlStateLoader::ControlStateLoader",
                                        "AnimationRoot must not be null in ControlStateLoader constructor"}));
}

TEST_F(ControlsTest, ACollectionFindsTheFirstOfANameAndSignalsItsChanges)
{
    controls::ControlCollection collection;
    Log log;
    // Connected before the first control is added, or those additions would be missing from the
    // log.
    collection.ControlAdded.connect([&](controls::Control* c) { log.push_back("added " + text(c->GetName().get_name())); });
    collection.ControlRemoved.connect(
        [&](controls::Control* c) { log.push_back("removed " + text(c->GetName().get_name())); });
    // The temporary list lives until the loop ends, and its controls are moved out into the
    // collection one by one.
    for (auto& control : read("<Controls><Slider Name='a'/><PanArea Name='b'/><Slider Name='a'/></Controls>"))
        collection.AddControl(std::move(control));
    // Names need not be unique: two sliders are called "a" and the one added first is found.
    EXPECT_EQ(collection.FindControl(norv::Atom("a")), collection.GetControls()[0].get());
    EXPECT_EQ(collection.FindControl(norv::Atom("z")), nullptr);

    Slider stranger;
    // Removing a control that the collection does not hold gives null and sends no signal, as the
    // log below confirms.
    EXPECT_EQ(collection.RemoveControl(&stranger), nullptr);
    // The removed control is handed back to the caller, so it is still alive for the check that
    // the collection has let go of it.
    auto removed = collection.RemoveControl(collection.FindControl(norv::Atom("b")));
    EXPECT_NE(removed, nullptr);
    EXPECT_FALSE(collection.Contains(removed.get()));
    EXPECT_EQ(log, (Log{"added a", "added b", "added a", "removed b"}));
}

} // namespace
} // namespace game::testing_support
