/*
 * Opens OpenGL contexts in two ways, through SDL for a window or through EGL with no surface at
 * all, and hides the difference behind one object. Both openers return null when no context can be
 * created and otherwise make the new one current. Surfaceless contexts share one EGL display,
 * which each of them holds until it is destroyed. A serial number records which context was made
 * current last, and the destructor uses it to leave another context's state alone.
 */
#include "d3d9/gl_context.h"

#include <cstring>

#include <EGL/eglext.h>

#include "d3d9/gl.h"

namespace norv::platform::d3d9 {

// One surfaceless display for the process, shared by its contexts and
// terminated with the last of them.
class EglDisplay {
public:
    static std::shared_ptr<EglDisplay> get()
    {
        // The weak pointer lets the display end with its last context; a later call then finds it
        // expired and initialises a new one.
        static std::weak_ptr<EglDisplay> shared;
        if (std::shared_ptr<EglDisplay> display = shared.lock())
            return display;
        auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (get_platform_display == nullptr)
            return nullptr;
        EGLDisplay handle = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (handle == EGL_NO_DISPLAY || !eglInitialize(handle, &major, &minor))
            return nullptr;
        // The constructor is private, so std::make_shared could not reach it.
        std::shared_ptr<EglDisplay> display(new EglDisplay(handle));
        shared = display;
        return display;
    }
    ~EglDisplay() { eglTerminate(handle_); }
    EGLDisplay handle() const { return handle_; }

private:
    explicit EglDisplay(EGLDisplay handle) : handle_(handle) {}
    EGLDisplay handle_;
};

std::unique_ptr<GlContext> GlContext::open_surfaceless()
{
    std::shared_ptr<EglDisplay> display = EglDisplay::get();
    if (display == nullptr || !eglBindAPI(EGL_OPENGL_API))
        return nullptr;
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display->handle(), EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    std::unique_ptr<GlContext> result(new GlContext);
    result->display_ = std::move(display);
    result->egl_context_ = context;
    result->make_current();
    return result;
}

std::unique_ptr<GlContext> GlContext::open_window(SDL_Window* window)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
        return nullptr;
    std::unique_ptr<GlContext> result(new GlContext);
    result->window_ = window;
    result->sdl_context_ = context;
    result->make_current();
    // Mesa's software rasterisers take the interval and never wait.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = renderer == nullptr || std::strstr(renderer, "llvmpipe") != nullptr ||
                          std::strstr(renderer, "softpipe") != nullptr || std::strstr(renderer, "swrast") != nullptr;
    // True only when the driver took the interval and the renderer is not a software one; an
    // unknown renderer counts as software.
    result->waits_for_retrace_ = SDL_GL_SetSwapInterval(1) == 0 && !software;
    return result;
}

GlContext::~GlContext()
{
    // Another context made current since stays current.
    const bool current = current_serial_ == serial_;
    if (current)
        current_serial_ = 0;
    if (sdl_context_ != nullptr)
        SDL_GL_DeleteContext(sdl_context_);
    if (egl_context_ != EGL_NO_CONTEXT) {
        // EGL only marks a context for deletion while it is current, so it is released first.
        // display_ is still held here, which keeps the display initialised for both calls.
        if (current)
            eglMakeCurrent(display_->handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_->handle(), egl_context_);
    }
}

void GlContext::make_current()
{
    if (sdl_context_ != nullptr)
        SDL_GL_MakeCurrent(window_, sdl_context_);
    else
        eglMakeCurrent(display_->handle(), EGL_NO_SURFACE, EGL_NO_SURFACE, egl_context_);
    current_serial_ = serial_;
}

void GlContext::swap()
{
    // Without a window there is nothing to present, and the call does nothing.
    if (window_ != nullptr)
        SDL_GL_SwapWindow(window_);
}

bool GlContext::drawable_size(int& width, int& height) const
{
    if (window_ == nullptr)
        return false;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return true;
}

bool sdl_has_display()
{
    // Null until SDL's video subsystem is initialised, which counts as no display. The offscreen
    // and dummy drivers run without showing a window.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

} // namespace norv::platform::d3d9
