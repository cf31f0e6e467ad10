#pragma once
// The engine's application with graphics. Over the window base it adds the
// hooks a game overrides (loading phases, activation, the close question),
// the handling of the main window's messages that calls them, and the
// frame step that runs the deferred calls before the souls. Scene nodes,
// the graphics hardware's video mode, the cursor scene and the realisation of
// loaded resources join it as those parts of the engine are built.

#include <cstdint>

#include "norv/application/application.h"

namespace norv::lib3d {

class Application : public norv::Application {
public:
    Application(const String& name, const String& command_line);

    // Runs the calls waiting for loaded objects, then steps the souls.
    bool update(double seconds) override;

    // A loading phase began, went on, and ended; nothing in the base.
    virtual void begin_loading();
    virtual void loading_progress(double fraction_done);
    virtual void end_loading();
    // The window lost or regained the user's attention; nothing in the base.
    virtual void on_deactivate();
    virtual void on_activate();
    // Asked on every close request; false keeps the window. True in the base.
    virtual bool confirm_close();

    std::intptr_t handle_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;

protected:
    // The cursor animation's click timing: a press plays its first half and
    // holds at the middle, a release plays the second half and holds at the
    // end (while the cursor scene asks for a click animation).
    double get_click_time() const { return click_time_; }
    double get_click_stop() const { return click_stop_; }
    void set_cursor_duration(double seconds) { cursor_duration_ = seconds; }

private:
    double click_stop_ = 0;
    double cursor_duration_ = 0;
    double click_time_ = 0;
};

} // namespace norv::lib3d
