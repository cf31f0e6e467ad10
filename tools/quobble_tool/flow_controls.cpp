#include "flow_controls.h"

#include <cstdio>
#include <type_traits>

#include "game/controls/button.h"
#include "game/controls/control_collection.h"
#include "game/controls/dragging_control.h"
#include "game/controls/pan_area.h"
#include "game/controls/scroll.h"
#include "game/controls/slider.h"
#include "game/controls/tag_button.h"
#include "game/properties.h"
#include "norv/core/code_page.h"
#include "norv/input/event.h"

namespace quobble_tool {

namespace {

// %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 3 gives "3" and
// 1234567 gives "1.23457e+06".
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Prints "NAME SIGNAL" with the control's name ("-" without one).
class Lines {
public:
    Lines(const ControlHooks& hooks, game::controls::Control& control)
        : print_(hooks.print), name_(control.GetName().get_name().begin(), control.GetName().get_name().end())
    {
        if (name_.empty())
            name_ = "-";
    }

    // A callback that prints the signal with its numbers.
    template <class... Args>
    std::function<void(Args...)> line(const char* signal) const
    {
        // Captures copies of the print hook and the prefix, because the Lines object is a local of
        // record() and is gone when the signal fires. For a slider named "Volume", value-changed
        // with 0.25 prints "Volume value-changed 0.25".
        return [print = print_, prefix = name_ + " " + signal](Args... args) { print(prefix + numbers(args...)); };
    }

private:
    template <class... Args>
    static std::string numbers(Args... args)
    {
        // The comma fold appends the arguments from left to right, so the numbers keep the order
        // of the signal's parameters.
        std::string text;
        ((text += number_of(args)), ...);
        return text;
    }
    template <class T>
    static std::string number_of(T value)
    {
        // Numbers bring their own leading space and other arguments, such as the Control pointer,
        // add nothing, so a signal without numbers prints no trailing space.
        if constexpr (std::is_arithmetic_v<T>)
            return " " + number(value);
        else
            return "";
    }

    std::function<void(const std::string&)> print_;
    std::string name_;
};

// Returns false and leaves out untouched when the property is absent. A property that is present
// but empty still counts as found.
bool tool_text(game::controls::ControlImpl& impl, const char* name, norv::String& out)
{
    const norv::WString* text = impl.GetProperties().FindText(norv::Atom(name));
    if (text == nullptr)
        return false;
    norv::convert::to_narrow(*text, out);
    return true;
}

// Each click prints its line, and the two properties are looked up separately, so a button that
// has both gets both hooks connected. The exit names are read once, here; a later change of the
// property has no effect on them.
void record_button(game::controls::Button& button, const Lines& lines, const ControlHooks& hooks)
{
    using game::controls::Control;
    game::controls::ButtonImpl& impl = button.GetButtonImpl();
    impl.Press.connect(lines.line<>("press"));
    impl.Release.connect(lines.line<>("release"));
    impl.PositionalClick.connect(lines.line<Control*, float, float>("positional-click"));
    impl.Click.connect(lines.line<Control*>("click"));
    norv::String exit;
    if (tool_text(impl, "ToolExit", exit))
        impl.Click.connect([exit, go = hooks.exit](Control*) { go(exit); });
    norv::String replace;
    if (tool_text(impl, "ToolReplace", replace))
        impl.Click.connect([replace, go = hooks.replace](Control*) { go(replace); });
}

// The first cast that succeeds decides, so a kind derived from another in this chain has to be
// tested before its base. A control that matches none of them prints nothing.
void record(game::controls::Control& control, const ControlHooks& hooks)
{
    using game::controls::Control;
    using game::controls::control_cast;
    const Lines lines(hooks, control);
    if (auto* button = control_cast<game::controls::Button>(&control)) {
        record_button(*button, lines, hooks);
    } else if (auto* scroll = control_cast<game::controls::Scroll>(&control)) {
        const auto page = lines.line<int>("page");
        // The scroll takes a page callback instead of offering a signal to connect to, and only
        // the page's x is printed.
        scroll->GetScrollImpl().SetPageCallback([page](const game::controls::ScrollImpl::Page& p) { page(p.x); });
    } else if (auto* slider = control_cast<game::controls::Slider>(&control)) {
        slider->Press.connect(lines.line<Control*>("press"));
        slider->Release.connect(lines.line<Control*>("release"));
        slider->ReleasedWhileEnabled.connect(lines.line<Control*>("released-while-enabled"));
        slider->Move.connect(lines.line<Control*>("move"));
        slider->ValueChanged.connect(lines.line<Control*, float>("value-changed"));
    } else if (auto* move = control_cast<game::controls::MoveButton>(&control)) {
        move->PressedOrMoved.connect(lines.line<Control*>("pressed-or-moved"));
        move->Released.connect(lines.line<Control*>("released"));
    } else if (auto* tag = control_cast<game::controls::TagButton>(&control)) {
        tag->Moved.connect(lines.line<Control*>("moved"));
        tag->Click.connect(lines.line<Control*>("click"));
        tag->MoveStarted.connect(lines.line<Control*>("move-started"));
        tag->Settled.connect(lines.line<Control*>("settled"));
    } else if (auto* forward = control_cast<game::controls::MouseEventForward>(&control)) {
        forward->Press.connect(lines.line<Control*>("press"));
        forward->Move.connect(lines.line<Control*>("move"));
        forward->Release.connect(lines.line<Control*>("release"));
    } else if (auto* pan = control_cast<game::controls::PanArea>(&control)) {
        pan->Panned.connect(lines.line<game::controls::PanArea*, float>("panned"));
    }
}

} // namespace

// Call it once for each collection: a second call would connect a second set of callbacks, and the
// signals would print twice.
void record_controls(game::controls::ControlCollection& controls, const ControlHooks& hooks)
{
    for (const auto& control : controls.GetControls())
        record(*control, hooks);
}

// Buttons and scrolls are switched through SetEnabled of their implementation objects; for other
// kinds just the control's own flag is set.
void set_control_enabled(game::controls::Control& control, bool enabled)
{
    if (auto* button = game::controls::control_cast<game::controls::Button>(&control))
        button->GetButtonImpl().SetEnabled(enabled);
    else if (auto* scroll = game::controls::control_cast<game::controls::Scroll>(&control))
        scroll->GetScrollImpl().SetEnabled(enabled);
    else
        control.SetEnabledFlag(enabled);
}

void FieldStandIn::on_event(norv::input::Event& event)
{
    if (active_ && event.device == "Mouse" && event.control == "Left Button" && event.kind != 2)
        print_(event.kind == 1 ? "press" : "release");
}

} // namespace quobble_tool
