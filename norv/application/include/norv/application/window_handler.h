#pragma once
// A listener on the main window's messages, asked before the default window
// procedure. Handlers are asked in registration order, and the first nonzero
// answer means handled: it stops the later handlers and the default procedure.

#include <cstdint>

namespace norv {

class WindowCreator;

class WindowHandler {
public:
    // Registers at the back of the creator's list.
    explicit WindowHandler(WindowCreator& creator);
    // Unregisters, unless the creator has gone first.
    virtual ~WindowHandler();
    WindowHandler(const WindowHandler&) = delete;
    WindowHandler& operator=(const WindowHandler&) = delete;

    // The base answers 0: not handled.
    virtual std::intptr_t handle_message(unsigned message, std::uintptr_t wparam, std::intptr_t lparam);

protected:
    // Valid while the creator lives.
    WindowCreator& get_creator() const { return *creator_; }

private:
    friend class WindowCreator;

    WindowCreator* creator_;
};

} // namespace norv
