#pragma once
// What "quobble-tool flow" adds to a screen that has controls: a line for
// every signal a control emits, exits by clicking buttons whose properties
// hold "ToolExit" or "ToolReplace", and a stand-in for the playfield that
// prints the left-button events no control kept from it.

#include <functional>
#include <string>

#include "norv/core/basic_string.h"
#include "norv/input/listener.h"

namespace game::controls {
class Control;
class ControlCollection;
} // namespace game::controls

namespace quobble_tool {

struct ControlHooks {
    // Prints "control F N " and the rest of the line.
    std::function<void(const std::string& rest)> print;
    std::function<void(const norv::String& exit)> exit;
    std::function<void(const norv::String& exit)> replace;
};

// Connects to every signal of every control of the collection.
void record_controls(game::controls::ControlCollection& controls, const ControlHooks& hooks);

// Switches a control on or off: the kind's SetEnabled where it has one, else
// the facade's flag.
void set_control_enabled(game::controls::Control& control, bool enabled);

// Listens after the screen's pointer input, where the level sits.
class FieldStandIn : public norv::input::Listener {
public:
    // Gets "press" or "release".
    explicit FieldStandIn(std::function<void(const char* event)> print) : print_(std::move(print)) {}

    void SetActive(bool active) { active_ = active; }
    void on_event(norv::input::Event& event) override;

private:
    std::function<void(const char* event)> print_;
    bool active_ = true;
};

} // namespace quobble_tool
