#pragma once
// What the main menu asks of the application: the window's width and its
// full screen, the system's pointer in place of the game's cursor, and the
// exit. The game's application answers; the menu knows nothing more of it.

namespace norv {
class Window;
} // namespace norv

class MenuApplication {
public:
    virtual ~MenuApplication() = default;

    // The game definition's "Window" width; 0 before it is read.
    virtual unsigned GetWindowWidth() const = 0;
    virtual norv::Window& GetWindow() const = 0;
    virtual bool IsSystemCursor() const = 0;
    virtual void SetSystemCursor(bool on) = 0;
    // The quit question; true when the game may end.
    virtual bool ConfirmQuit() = 0;
    // The next step ends the game without a question.
    virtual void StopRunning() = 0;
};
