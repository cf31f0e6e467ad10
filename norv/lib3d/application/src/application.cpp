/*
 * Brings up the window and graphics device, takes them down again, and answers window messages.
 * Construction loads the saved settings, may let the user choose others, places the window and
 * then sets a video mode, falling back to the first hardware that works. Messages become calls to
 * the activation and close hooks, or set the click times that animate_cursor later plays, before
 * the base class gets them.
 */
#include "norv/lib3d/application.h"

#include "norv/core/clock.h"
#include "norv/core/deferred_calls.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/video_dialog.h"
#include "norv/lib3d/hard/video_settings.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/render_context.h"
#include "platform/message_box.h"
#include "platform/messages.h"

namespace norv::lib3d {

namespace {

// Asks the user through the platform's choice box.
class BoxChooser : public hard::Chooser {
public:
    std::optional<std::size_t> choose(const String& caption, const String& label, const std::vector<String>& values,
                                      std::size_t selected) override
    {
        std::vector<std::string> options;
        for (const String& value : values)
            options.emplace_back(value.begin(), value.end());
        // The options keep the order of values, so selected and the returned index count in the
        // same list.
        return platform::choice_box({caption.begin(), caption.end()}, {label.begin(), label.end()}, options,
                                    selected);
    }
};

} // namespace

Application::Application(const String& name, const String& command_line, hard::Chooser* chooser,
                         const std::function<void(Window&)>& place_window)
    : logs::Creator(String()),
      WindowCreator(512, 384, true),
      norv::Application(name, command_line),
      cursor_root_(std::make_unique<node::RootNode>(Atom("lib3d::Application::cursor_root"))),
      cursor_context_(std::make_unique<RenderContext>())
{
    hard::apply_nofullscreen(command_line);
    hard::VideoSettings::move_earlier(name);
    const FilesystemString settings = hard::VideoSettings::get_path(name);
    hardware_ = hard::VideoSettings::load(settings);
    // The chooser's result replaces the loaded hardware even when it is null; the fallback below
    // then picks a device.
    if (hard::opens_settings(command_line)) {
        BoxChooser boxes;
        hardware_ = hard::run_settings_chooser(hard::load_starter(FilesystemString("starter.ini", true)),
                                               chooser != nullptr ? *chooser : boxes, settings);
    }
    if (place_window)
        place_window(get_window());
    // No hardware and a refused mode both end in the fallback, so only a null from the fallback
    // itself throws.
    if (hardware_ == nullptr || !hardware_->set_selected_mode(get_window()))
        hardware_ = hard::set_mode_on_first_hardware(get_window());
    if (hardware_ == nullptr)
        throw Gluck("norv::lib3d::Application::Application", "Could not create desired videomode");
}

Application::~Application()
{
    // Members would otherwise be destroyed after this body, so the context and scene are dropped
    // here, while the mode is still set.
    cursor_context_.reset();
    cursor_root_.reset();
    if (hardware_ != nullptr)
        hardware_->stop_mode();
}

void Application::begin_loading() {}

// The argument is the finished share of the peak: with a peak of 8 and 2 pending it is 0.75.
void Application::loading_progress(double) {}

void Application::end_loading() {}

void Application::on_deactivate() {}

void Application::on_activate() {}

bool Application::confirm_close()
{
    return true;
}

std::int64_t Application::read_ticks() const
{
    return get_ticks();
}

double Application::seconds_per_tick() const
{
    return get_seconds_per_tick();
}

void Application::pause(std::uint32_t milliseconds)
{
    sleep(milliseconds);
}

std::intptr_t Application::handle_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)
{
    switch (message) {
    case platform::wm_size:
        // Other kinds of resize leave size and position alone and go straight to the base.
        if (wparam != platform::size_restored)
            break;
        [[fallthrough]];
    case platform::wm_displaychange:
        get_window().reapply_size();
        get_window().center();
        break;
    case platform::wm_activate:
        // The whole value: a minimised window's activation is neither.
        if (wparam == platform::wa_inactive)
            on_deactivate();
        else if (wparam == platform::wa_active || wparam == platform::wa_clickactive)
            on_activate();
        break;
    case platform::wm_close:
        // Refused: the base never sees it, so no WM_QUIT and the window stays.
        if (!confirm_close())
            return 1;
        break;
    case platform::wm_syscommand:
        if (wparam == platform::sc_minimize)
            on_deactivate();
        break;
    case platform::wm_lbuttondown:
        // A press plays the first half: with a duration of 2 seconds, time runs from 0 to 1, and
        // the release below runs it from 1 to 2.
        click_time_ = 0;
        click_stop_ = cursor_duration_ * 0.5;
        break;
    case platform::wm_lbuttonup:
        click_time_ = cursor_duration_ * 0.5;
        click_stop_ = cursor_duration_;
        break;
    default:
        break;
    }
    return norv::Application::handle_message(message, wparam, lparam);
}

} // namespace norv::lib3d
