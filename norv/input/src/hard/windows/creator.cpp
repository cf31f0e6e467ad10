/*
 * Owns at most one keyboard and one mouse and forwards window messages to them. Two file-level
 * pointers are the shared state: the constructor publishes the devices once they are ready, and
 * the destructor clears them. Each forwarding function checks its pointer first, so a message
 * outside that span is dropped.
 */
#include "norv/input/hard/windows/creator.h"

#include <memory>
#include <utility>

#include "norv/core/gluck.h"
#include "norv/input/hard/windows/keyboard.h"
#include "norv/input/hard/windows/mouse.h"
#include "norv/input/hard/windows/windows_input.h"

namespace norv::input::hard::windows {

namespace {

// Owned by the creator; null outside its lifetime.
Keyboard* keyboard = nullptr;
Mouse* mouse = nullptr;

} // namespace

Creator::Creator(bool with_keyboard, bool with_mouse) : WindowCreator(512, 384, true)
{
    if (keyboard != nullptr || mouse != nullptr)
        throw Gluck("norv::input::hard::windows::Creator::Creator", "keyboard or mouse already exist");
    // Held here until nothing more can throw: if a later step fails, unwinding destroys the
    // devices, which also takes them out of the registry.
    std::unique_ptr<Keyboard> new_keyboard = with_keyboard ? std::make_unique<Keyboard>() : nullptr;
    std::unique_ptr<Mouse> new_mouse = with_mouse ? std::make_unique<Mouse>() : nullptr;
    if (new_mouse != nullptr) {
        int width = 0;
        int height = 0;
        get_window().get_client_size(width, height);
        // Height goes first here, while get_client_size takes the width first.
        new_mouse->set_window_size(height, width);
    }
    keyboard = new_keyboard.release();
    mouse = new_mouse.release();
}

Creator::~Creator()
{
    // The pointer is null before the destructor runs, so the forwarding functions stop reaching
    // the device first.
    delete std::exchange(mouse, nullptr);
    delete std::exchange(keyboard, nullptr);
}

void on_key_down(int code)
{
    if (keyboard != nullptr)
        keyboard->on_key_down(code);
}

void on_key_up(int code)
{
    if (keyboard != nullptr)
        keyboard->on_key_up(code);
}

void on_char(char16_t unit)
{
    if (keyboard != nullptr)
        keyboard->on_char(unit);
}

void on_mouse_move(int x, int y)
{
    if (mouse != nullptr)
        mouse->on_move(x, y);
}

void on_mouse_button_down(int button)
{
    if (mouse != nullptr)
        mouse->on_button_down(button);
}

void on_mouse_button_up(int button)
{
    if (mouse != nullptr)
        mouse->on_button_up(button);
}

void on_window_size(int height, int width)
{
    if (mouse != nullptr)
        mouse->set_window_size(height, width);
}

} // namespace norv::input::hard::windows
