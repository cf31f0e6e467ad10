// The cursor: a small scene of its own whose "Cursor" node follows the mouse
// in front of its camera and whose animation loops, or plays half on a press
// and half on the release.

#include <cmath>
#include <memory>

#include "norv/animate/animation_file.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/input/hard/windows/windows_input.h"
#include "norv/lib3d/application.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/render_context.h"
#include "platform/window.h"

namespace norv::lib3d {

// In click mode the time runs up to click_stop_, moving the animation by the same step, and then
// the pose is held until a button message sets new times. Without click mode the animation simply
// loops.
void Application::animate_cursor(double seconds)
{
    if (click_animation_) {
        click_time_ += seconds;
        // The held progress is 0.5 after a press and 1 after a release, and it is set again on
        // each further frame.
        if (click_time_ > click_stop_) {
            // A cursor animation of no length has no point to hold at.
            if (cursor_duration_ > 0)
                cursor_animation_.set_progress(click_stop_ / cursor_duration_);
            return;
        }
    }
    cursor_animation_.advance_looped(seconds);
}

void Application::move_cursor()
{
    if (cursor_node_ == nullptr || cursor_camera_ == nullptr)
        return;
    int cursor_x = 0;
    int cursor_y = 0;
    platform::get_cursor_position(get_window().get_handle(), cursor_x, cursor_y);
    const platform::Rect client = read_client_area();
    // The input side is told the size before the empty-area check, so it hears of a minimised
    // window too. Height comes first.
    input::hard::windows::on_window_size(client.height(), client.width());
    // A minimised window has no area to map the cursor into.
    if (client.width() <= 0 || client.height() <= 0)
        return;
    // The fractions run from 0 at the left or top edge to 1 at the other and are not clamped, so a
    // mouse outside the client area puts the node outside the view.
    const double fx = static_cast<double>(cursor_x) / client.width();
    const double fy = static_cast<double>(cursor_y) / client.height();
    // The node keeps its own depth; only x and y follow the mouse.
    const double z = cursor_node_->get_position().z;
    double aspect = 1.0;
    double fov = 1.0;
    const bool has_aspect = cursor_camera_->get_attribute(Atom("Aspect"), aspect);
    const bool has_fov = cursor_camera_->get_attribute(Atom("Fov"), fov);
    double x = 0;
    double y = 0;
    // Having either attribute selects the perspective mapping; a camera with neither is measured
    // by its width and height.
    if (has_aspect || has_fov) {
        // t is the cotangent of half the field of view, so the view at depth z is 2z/t high and
        // that divided by aspect wide. With a right-angle fov t is 1; at z 10, aspect 0.5 and fx
        // 0.75, x is 10.
        const double t = std::cos(fov / 2) / std::sin(fov / 2);
        x = (fx - 0.5) * z * 2 / (t * aspect);
        y = z * (fy - 0.5) * 2 / t;
    } else {
        double width = 0;
        double height = 0;
        cursor_camera_->get_attribute(Atom("Width"), width);
        cursor_camera_->get_attribute(Atom("Height"), height);
        // A view of 640 by 480 puts the top left corner at x -320, y 240, since fy grows downwards
        // and y upwards.
        x = (fx - 0.5) * width;
        y = (0.5 - fy) * height;
    }
    cursor_node_->set_position({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
}

platform::Rect Application::read_client_area() const
{
    return platform::get_client_rect(get_window().get_handle());
}

void Application::render_cursor(hard::RenderTarget& target)
{
    // A hidden cursor root hides the whole cursor.
    if (cursor_camera_ == nullptr || hardware_ == nullptr || !cursor_root_->is_visible())
        return;
    RenderContext& context = *cursor_context_;
    context.reset();
    cursor_camera_->prepare_render(hardware_, context);
    // Only depth is cleared: the cursor goes over the frame.
    context.clear_colour = false;
    hardware_->render(context, target);
}

// Fills root from the ".scene" file and, if an animation is given, loads the ".anim" file and
// binds it to that root. A null root gives null; other failures throw and may leave root partly
// filled, which change_cursor clears up. The camera returned belongs to the root's scene.
node::Camera* Application::load_root(node::RootNode* root, animate::Animation* animation, const FilesystemString& name,
                                     const Atom& camera)
{
    constexpr const char* where = "norv::lib3d::Application::load_root";
    if (root == nullptr)
        return nullptr;
    const FilesystemString scene = name + ".scene";
    if (!node::load_scene_into(*root, scene))
        throw GluckBadResource(where, "load() failed", scene);
    node::Camera* found = nullptr;
    for (node::Camera* candidate : root->get_cameras()) {
        // The first camera of that name wins.
        if (candidate->get_name() == camera) {
            found = candidate;
            break;
        }
    }
    if (found == nullptr)
        throw GluckBadResource(where, "Camera not found", scene);
    if (animation != nullptr) {
        const FilesystemString file = name + ".anim";
        try {
            *animation = animate::load_animation(file);
        } catch (const GluckBadResource& failure) {
            // The new exception carries only the file name, so the original cause is logged before
            // it is replaced.
            log_wrapped(failure);
            throw GluckBadResource(where, "load() failed", file);
        }
        animation->bind(*root, false);
    }
    return found;
}

void Application::change_cursor(const FilesystemString& name, bool click_animation)
{
    // Asking for the current scene again returns early, so its animation is not restarted.
    if (name.get_text() == cursor_scene_.get_text())
        return;
    // Forgotten until the new scene loads, so that a failed change can be
    // tried again.
    cursor_scene_ = FilesystemString();
    // Both point into the scene deleted below, so they are cleared first. They stay null if
    // loading fails, and move_cursor and render_cursor then do nothing.
    cursor_camera_ = nullptr;
    cursor_node_ = nullptr;
    cursor_root_->delete_children();
    cursor_animation_ = animate::Animation();
    click_animation_ = click_animation;
    cursor_duration_ = 0;
    // An empty name leaves the application without a cursor scene.
    if (!name.get_text().empty()) {
        try {
            load_cursor(name);
        } catch (...) {
            // No half-loaded scene stays behind.
            cursor_root_->delete_children();
            cursor_animation_ = animate::Animation();
            throw;
        }
    }
    cursor_scene_ = name;
}

void Application::load_cursor(const FilesystemString& name)
{
    node::Camera* camera = load_root(cursor_root_.get(), &cursor_animation_, name, Atom("Camera"));
    node::Node* cursor = cursor_root_->find_node(Atom("Cursor"), true);
    if (cursor == nullptr)
        throw GluckBadResource("norv::lib3d::Application::change_cursor", "Cursor node not found", name + ".scene");
    // Both pointers are set only once camera and node are found, so a failed load never leaves
    // just one of them.
    cursor_camera_ = camera;
    cursor_node_ = cursor;
    // Playing time at the animation's speed: length 3 at speed 2 gives 1.5, so a press stops at
    // 0.75.
    cursor_duration_ = cursor_animation_.get_length() / static_cast<float>(cursor_animation_.get_speed());
}

} // namespace norv::lib3d
