#pragma once
// What the control tests share: a small scene, controls read from XML
// served from memory, a scripted mouse that injects events into the input
// manager, and a control kind that logs every pointer call.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "game/controls/control.h"
#include "game/controls/control_collection.h"
#include "game/controls/control_impl.h"
#include "game/controls/control_loader.h"
#include "game/controls/standalone_control.h"
#include "game/input/pointing_device_input_manager.h"
#include "game_test_support.h"
#include "norv/input/event.h"
#include "norv/input/hard/hardware.h"
#include "norv/input/listener.h"
#include "norv/input/manager.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/xml/root.h"

namespace game::testing_support {

// A state animation that moves its node from (0, 0, 0) to (length, 0, 0).
inline std::string state(const std::string& name, const std::string& length = "1")
{
    return "<State Name='" + name +
           "'><Animation><MathVector3f><PrimitiveAnimation Target='#AnyNode#' Param='Position'>"
           "<EnvelopeTCB PreBehave='CONSTANT' PostBehave='CONSTANT'><Keys><Key Time='0' Value='0 0 0'/>"
           "<Key Time='" +
           length + "' Value='" + length + " 0 0'/></Keys></EnvelopeTCB></PrimitiveAnimation></MathVector3f>"
           "</Animation></State>";
}

inline std::string button_states()
{
    return "<States>" + state("normal", "1") + state("up", "2") + state("disable", "3") + "</States>";
}

// A mouse whose axes the test sets; each change is one event per axis, as
// the window's mouse reports them.
class ScriptedMouse : public norv::input::hard::Hardware {
public:
    explicit ScriptedMouse(const char* name) : name_(name) { norv::input::hard::HardwareManager::add_hardware(this); }
    ~ScriptedMouse() override { norv::input::hard::HardwareManager::remove_hardware(this); }
    ScriptedMouse(const ScriptedMouse&) = delete;
    ScriptedMouse& operator=(const ScriptedMouse&) = delete;

    norv::String get_name() const override { return name_; }
    norv::Atom get_type_atom() const override { return norv::input::hard::mouse_kind; }
    double get_value(const norv::String& control) const override
    {
        return control == "Axis_X" ? x_ : control == "Axis_Y" ? y_ : 0.0;
    }
    int get_control_kind(const norv::String& control) const override
    {
        return control == "Left Button" ? 1 : control == "Axis_X" || control == "Axis_Y" ? 2 : 0;
    }

    // Window units (-1 to 1, y downwards); both axis events are queued.
    void move_to(double x, double y)
    {
        x_ = x;
        y_ = y;
        push("Axis_X", true, x);
        push("Axis_Y", true, y);
        norv::input::Manager::dispatch_events();
    }
    // The world point (x, y) under a camera at the origin that shows
    // 2 x scale_x by 2 x scale_y units (the identity without a camera).
    void point(double x, double y) { move_to(x / scale_x, -y / scale_y); }
    double scale_x = 1.0;
    double scale_y = 1.0;
    void press() { button(true); }
    void release() { button(false); }

private:
    void button(bool down)
    {
        push("Left Button", down, down ? 1.0 : 0.0);
        norv::input::Manager::dispatch_events();
    }
    void push(const char* control, bool active, double value)
    {
        norv::input::Manager::push_event(norv::input::Event(name_, control, active, value));
    }

    norv::String name_;
    double x_ = 0.0;
    double y_ = 0.0;
};

// Logs "Mouse press" and "Mouse release" for the left button's events that
// reach it.
class FieldListener : public norv::input::Listener {
public:
    explicit FieldListener(Log& log) : log_(log) {}
    void on_event(norv::input::Event& event) override
    {
        if (event.control == "Left Button")
            log_.push_back(text(event.device) + (event.kind == 1 ? " press" : " release"));
    }

private:
    Log& log_;
};

// Logs "NAME Call" for each pointer call; runs an action on one call.
class LoggingControl : public controls::StandaloneControl {
public:
    LoggingControl(std::string name, Log& log, float left, float bottom, float right, float top)
        : label_(std::move(name)), log_(log)
    {
        SetName(norv::Atom(label_.c_str()));
        SetHitTestRect(left, bottom, right - left, top - bottom);
    }
    static const norv::Atom& TypeName()
    {
        static const norv::Atom atom("LoggingControl");
        return atom;
    }
    const norv::Atom& GetTypeName() const override { return TypeName(); }

    void OnPointerAction(const controls::Position& p) override { note("Click", p); }
    void OnPress(const controls::Position& p) override { note("Press", p); }
    void OnRelease(const controls::Position& p) override { note("Release", p); }
    void OnMove(const controls::Position& p) override { note("Move", p); }
    void OnPress2(const controls::Position& p) override { note("Press2", p); }
    void OnRelease2(const controls::Position& p) override { note("Release2", p); }
    void OnMove2(const controls::Position& p) override { note("Move2", p); }
    void OnEnter() override { note("Enter", {}); }
    void OnLeave() override { note("Leave", {}); }

    // Runs once the named call was logged.
    std::string act_on;
    std::function<void()> action;
    bool log_positions = false;

private:
    void note(const char* call, const controls::Position& p)
    {
        std::string line = label_ + " " + call;
        if (log_positions)
            line += " " + std::to_string(std::lround(p.x)) + " " + std::to_string(std::lround(p.y));
        log_.push_back(line);
        if (action && act_on == call)
            action();
    }

    std::string label_;
    Log& log_;
};

// A scene root with a node "panel" holding "knob" and "label", controls
// read into it, and an input queue.
class ControlsTest : public EngineTest {
protected:
    ControlsTest() : root(norv::Atom("ScreenRoot"))
    {
        panel = new norv::lib3d::node::Node(norv::Atom("panel"), &root);
        knob = new norv::lib3d::node::Node(norv::Atom("knob"), panel);
        label = new norv::lib3d::node::Node(norv::Atom("label"), panel);
    }

    // The controls of a "Controls" document; fails the test when it does not
    // load.
    controls::ControlList read(const std::string& document)
    {
        const controls::ControlCollectionLoaderImpl::FileChain no_files;
        controls::ControlCollectionLoaderImpl loader(&root, no_files);
        EXPECT_TRUE(norv::xml::testing_support::load(document, loader, "Controls")) << document;
        return loader.Take();
    }

    // True when the document loads; the reader's own failures throw.
    bool loads(const std::string& document)
    {
        const controls::ControlCollectionLoaderImpl::FileChain no_files;
        controls::ControlCollectionLoaderImpl loader(&root, no_files);
        return norv::xml::testing_support::load(document, loader, "Controls");
    }

    // False when the document does not load or its reader fails.
    bool accepted(const std::string& document)
    {
        try {
            return loads(document);
        } catch (const norv::Gluck&) {
            return false;
        }
    }

    template <class Kind>
    Kind& one(const std::string& element)
    {
        held = read("<Controls>" + element + "</Controls>");
        EXPECT_EQ(held.size(), 1u);
        Kind* kind = controls::control_cast<Kind>(held.at(0).get());
        EXPECT_NE(kind, nullptr);
        return *kind;
    }

    norv::input::Manager::Creator input;
    norv::lib3d::node::RootNode root;
    norv::lib3d::node::Node* panel;
    norv::lib3d::node::Node* knob;
    norv::lib3d::node::Node* label;
    controls::ControlList held;
};

// A collection with its pointer input, switched on, and a mouse.
class PointerTest : public ControlsTest {
protected:
    PointerTest()
    {
        pointer.AttachCollection(&collection);
        pointer.Enable();
    }

    // A parallel camera of 640 x 480 units at the origin; the mouse points
    // in its world units.
    void use_camera(const std::string& position = "0 0 -10")
    {
        // The scene root owns the camera.
        auto* camera = dynamic_cast<norv::lib3d::node::Camera*>(
            norv::lib3d::node::create_by_type(&root, norv::Atom("CameraParallel"), norv::Atom("Camera")));
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(norv::xml::testing_support::load("<CameraParallel Width='640' Height='480' NearPlane='1' "
                                                     "FarPlane='100' Position='" + position + "'/>",
                                                     *camera, "CameraParallel"));
        pointer.SetCamera(camera);
        mouse.scale_x = 320.0;
        mouse.scale_y = 240.0;
    }

    LoggingControl& add(const std::string& name, float left, float bottom, float right, float top)
    {
        auto control = std::make_unique<LoggingControl>(name, log, left, bottom, right, top);
        LoggingControl& made = *control;
        collection.AddControl(std::move(control));
        return made;
    }

    Log log;
    controls::ControlCollection collection;
    input::PointingDeviceInputManagerImpl pointer;
    ScriptedMouse mouse{"Mouse"};
};

} // namespace game::testing_support
