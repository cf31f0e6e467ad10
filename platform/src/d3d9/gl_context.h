#pragma once
// An OpenGL 2.1 compatibility context: on an SDL window of a display, or
// with no surface at all through EGL (Mesa's surfaceless platform), where
// drawing goes to framebuffer objects only.

#include <cstdint>
#include <memory>

#include <EGL/egl.h>
#include <SDL.h>

namespace norv::platform::d3d9 {

class EglDisplay;

class GlContext {
public:
    // Null when no context can be made.
    static std::unique_ptr<GlContext> open_surfaceless();
    static std::unique_ptr<GlContext> open_window(SDL_Window* window);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void make_current();
    // Each context's own number, never reused: an object made in a context
    // can tell whether that context is still the current one.
    std::uint64_t get_serial() const { return serial_; }
    // The serial of the context made current last; 0 while none is.
    static std::uint64_t current_serial() { return current_serial_; }
    // Shows the window's back buffer; nothing without a window.
    void swap();
    // The window's drawable size; false without a window.
    bool drawable_size(int& width, int& height) const;
    bool has_window() const { return window_ != nullptr; }
    // swap() waits for the display's vertical retrace: a window whose driver
    // took a swap interval of 1 and draws in hardware.
    bool waits_for_retrace() const { return waits_for_retrace_; }

private:
    GlContext() = default;

    std::shared_ptr<EglDisplay> display_;
    EGLContext egl_context_ = EGL_NO_CONTEXT;
    SDL_Window* window_ = nullptr;
    SDL_GLContext sdl_context_ = nullptr;
    std::uint64_t serial_ = ++last_serial_;
    static inline std::uint64_t last_serial_ = 0;
    static inline std::uint64_t current_serial_ = 0;
    bool waits_for_retrace_ = false;
};

// SDL draws into real windows (not the offscreen or dummy drivers).
bool sdl_has_display();

} // namespace norv::platform::d3d9
