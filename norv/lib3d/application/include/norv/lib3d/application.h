#pragma once
// The engine's application with graphics. Over the window base it registers
// the scene node types and the graphics device list, starts a video mode on
// the main window (the saved one, else the first device that starts one),
// draws a cursor as a small scene of its own, and each frame realises the
// loaded pictures within a time budget, turning lasting work into a loading
// phase the game can show. It also has the hooks a game overrides (loading
// phases, activation, the close question) and the window messages that
// call them.

#include <cstdint>
#include <functional>
#include <memory>

#include "norv/animate/animation.h"
#include "norv/application/application.h"
#include "norv/core/filesystem_string.h"
#include "norv/lib3d/application/node_types.h"
#include "norv/lib3d/hard/manager.h"
#include "platform/window.h"

namespace norv::lib3d {

class RenderContext;

namespace node {
class Camera;
class Node;
class RootNode;
} // namespace node

namespace hard {
class Chooser;
class RenderTarget;
} // namespace hard

class Application : public norv::Application,
                    public virtual NodeTypes,
                    public virtual hard::Manager::Creator {
public:
    // The command line "settings" asks for the video settings through the
    // chooser, or through the platform's choice boxes when none is given.
    // Throws norv::Gluck "Could not create desired videomode" when no device
    // starts a mode. place_window, when given, gives the window its mode
    // before the device starts on it: a device made for the size the window
    // keeps needs no reset at the first frame.
    Application(const String& name, const String& command_line, hard::Chooser* chooser = nullptr,
                const std::function<void(Window&)>& place_window = {});
    ~Application() override;

    // Moves the cursor, runs the calls waiting for loaded objects, realises
    // pending pictures (on a fixed step, all that are requested by now),
    // then steps the souls.
    bool update(double seconds) override;
    // Draws the cursor scene over the frame; nothing without one.
    void render_cursor(hard::RenderTarget& target);
    // Waits for the loader and realises every picture asked for by now, and
    // ends the run of realisation work, so the next step and drawing go
    // ahead: a repeatable run calls it before each.
    void finish_realising();

    // Loads name + ".scene" into root (and name + ".anim" into animation when
    // given, bound to root) and answers the camera of that name. Throws
    // norv::GluckBadResource.
    static node::Camera* load_root(node::RootNode* root, animate::Animation* animation, const FilesystemString& name,
                                   const Atom& camera);
    // Replaces the cursor scene; an empty name removes it. The scene needs a
    // camera "Camera" and a node "Cursor". A click animation plays half on
    // a press and half on the release instead of looping.
    void change_cursor(const FilesystemString& name, bool click_animation);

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

    hard::Hardware* get_hardware() const { return hardware_; }
    // Nonzero exactly while loaded pictures are being realised: the most
    // found pending at once in this run of work.
    int get_peak_pending() const { return peak_pending_; }
    bool is_loading() const { return loading_; }

protected:
    // The frame clock and the loading phase's pause; tests replace them.
    virtual std::int64_t read_ticks() const;
    virtual double seconds_per_tick() const;
    virtual void pause(std::uint32_t milliseconds);
    // The client area as the window system reports it; tests replace it.
    virtual platform::Rect read_client_area() const;

    double get_click_time() const { return click_time_; }
    double get_click_stop() const { return click_stop_; }
    double get_cursor_duration() const { return cursor_duration_; }
    node::Node* get_cursor_node() const { return cursor_node_; }
    node::RootNode& get_cursor_root() const { return *cursor_root_; }
    animate::Animation& get_cursor_animation() { return cursor_animation_; }
    int loading_threshold_ms = 1000;

private:
    void animate_cursor(double seconds);
    void move_cursor();
    void load_cursor(const FilesystemString& name);
    int realise(double budget);
    void follow_pending(int pending);

    std::unique_ptr<node::RootNode> cursor_root_;
    // Kept from frame to frame with its room and sprite batches.
    std::unique_ptr<RenderContext> cursor_context_;
    node::Camera* cursor_camera_ = nullptr;
    node::Node* cursor_node_ = nullptr;
    animate::Animation cursor_animation_;
    int peak_pending_ = 0;
    std::int64_t pending_since_ = 0;
    bool loading_ = false;
    double click_stop_ = 0;
    double cursor_duration_ = 0;
    double click_time_ = 0;
    bool click_animation_ = false;
    hard::Hardware* hardware_ = nullptr;
    FilesystemString cursor_scene_;
};

} // namespace norv::lib3d
