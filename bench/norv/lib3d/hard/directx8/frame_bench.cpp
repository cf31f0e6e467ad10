// 2,000 sprites of 80 x 80 pixels and one texture on the Direct3D 9 device.
//
// BM_SpriteSubmission: the CPU time of one frame's batching and submission,
// the rasteriser's work excluded: reset the render context, hand it every
// sprite, and let the device draw it (the batch fills its vertex buffer, the
// context is culled and sorted, the device is given its states and draws).
// Over the recording runtime it is the engine's work alone; over the OpenGL
// runtime the driver's work on the calling thread is in it too, and with
// LP_NUM_THREADS=0 the software rasteriser runs on that thread as well, so
// the OpenGL figure means the submission only with rasteriser threads
// (LP_NUM_THREADS=2, say). Target: under 1 ms per frame. The sprites stand
// still, so the batch keeps their vertices from frame to frame;
// BM_MovingSpriteSubmission moves every sprite by a pixel each frame, so that
// every vertex is built and uploaded again.
//
// BM_HandWrittenSubmission is the floor under BM_SpriteSubmission/1: a bare
// OpenGL 2.1 program handing the driver the same triangles.
// Both: the same 12,000 vertices, two triangles a sprite with their corners
// in the same order, in one buffer object of positions, colours and texture
// coordinates; one texture; a colour and depth clear; the opaque pass's
// states (depth tested and written, the alpha test that keeps opaque texels,
// back faces culled, source-alpha blending); one draw; the rasteriser's
// threads, whose time is not counted.
// Only the engine: the render context and the batch, the device's states set
// every frame, the present (the frame flipped onto the window), and the wait
// for the frame before at the start of each (a triangle drawn into one
// 2 x 2 target, the other read back).
// Only the hand-written program: a wait for the end of its own frame.
//
// BM_EngineFrame and BM_HandWrittenFrame: a whole frame of those sprites,
// blended at half transparency, at 960 x 640 on the headless OpenGL device,
// waited for to the end; against a minimal OpenGL 2.1 program drawing the
// same quads. Target: the engine at least 0.9 times the hand-written frame
// rate.
// Both: the same frame size, sprite count and places, one 128 x 128 texture
// with its whole mip chain (2 x 2 box filtered) sampled bilinearly within and
// between levels, half transparency as a constant alpha, source-alpha
// blending, no dithering, no alpha test, no depth test, a colour clear and a
// wait for the end of the frame.
// Only the engine: the render context's culling and sorting, the sprite
// batch's vertices and its buffer, the device's states and its depth buffer.

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include "norv/application/window.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/render_context.h"
#include "../../sprite_quad.h"
#include "platform/d3d9_gl.h"
#include "platform/d3d9_recording.h"
#include "platform/messages.h"

namespace {

using norv::lib3d::RenderContext;
using norv::lib3d::RenderSprite;
namespace hard = norv::lib3d::hard;
namespace d3d = norv::platform::d3d9;

constexpr int sprite_count = 2000;
constexpr float sprite_size = 80;
constexpr int frame_width = 960;
constexpr int frame_height = 640;

// Spread over the frame, y up from its middle, each at its own place.
float sprite_x(int i)
{
    return static_cast<float>((i * 37) % (frame_width - 80)) - frame_width / 2.0f;
}

float sprite_y(int i)
{
    return static_cast<float>((i * 53) % (frame_height - 80)) - frame_height / 2.0f;
}

std::vector<RenderSprite> make_sprites(hard::Texture* texture, double transparency)
{
    std::vector<RenderSprite> sprites(sprite_count);
    for (int i = 0; i < sprite_count; ++i) {
        RenderSprite& s = sprites[static_cast<std::size_t>(i)];
        s = norv::bench::sprite_quad(sprite_x(i), sprite_y(i), sprite_size, texture);
        s.transparency = transparency;
        s.filter = true;
    }
    return sprites;
}

// 1 unit a pixel, y up, the origin in the middle.
norv::math::Matrix4<float> pixel_projection()
{
    norv::math::Matrix4<float> projection;
    projection(0, 0) = 2.0f / frame_width;
    projection(1, 1) = 2.0f / frame_height;
    projection(2, 2) = 0;
    projection(2, 3) = 0.5f;
    return projection;
}

std::intptr_t procedure(void*, norv::platform::WindowHandle window, unsigned message, std::uintptr_t wparam,
                        std::intptr_t lparam)
{
    return norv::platform::default_window_proc(window, message, wparam, lparam);
}

std::vector<std::uint32_t> sprite_picture()
{
    std::vector<std::uint32_t> texels(128 * 128);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xff000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    return texels;
}

// The device on a hidden window of the frame's size, with the log muted.
class Device {
public:
    explicit Device(std::unique_ptr<d3d::RuntimeModule> module)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        handle_ = norv::platform::create_window("bench", frame_width, frame_height, false, procedure, nullptr);
        window_ = std::make_unique<norv::Window>(handle_);
        creator_ = std::make_unique<hard::directx8::Creator>(std::move(module));
        hardware = hard::directx8::Creator::get_hardwares().at(0);
        hardware->set_mode(*window_, {"No (Window mode)", "0", "0", "None"});
        texture = hardware->create_texture(128, 128);
        int pitch = 0;
        std::uint8_t* bits = texture->lock(0, pitch);
        const std::vector<std::uint32_t> texels = sprite_picture();
        for (int y = 0; y < 128; ++y)
            std::memcpy(bits + y * pitch, &texels[static_cast<std::size_t>(y) * 128], 128 * 4);
        texture->unlock(0);
    }
    ~Device()
    {
        texture.reset();
        creator_.reset();
        window_.reset();
        norv::platform::destroy_window(handle_);
    }

    void frame(RenderContext& context, std::vector<RenderSprite>& sprites)
    {
        if (!hardware->start_frame())
            return;
        context.reset();
        context.projection = pixel_projection();
        context.viewport = {-1, 1, 1, -1};
        for (RenderSprite& sprite : sprites)
            context.add_sprite(&sprite);
        hardware->render(context, *hardware);
        hardware->end_frame();
    }

    hard::directx8::Hardware* hardware = nullptr;
    std::unique_ptr<hard::Texture> texture;

private:
    norv::platform::WindowHandle handle_ = nullptr;
    std::unique_ptr<norv::Window> window_;
    std::unique_ptr<hard::directx8::Creator> creator_;
};

// The runtime is handed back as well, for its log of calls.
std::unique_ptr<d3d::RuntimeModule> recording_runtime(d3d::RecordingRuntime*& runtime)
{
    d3d::RecordingScript script;
    d3d::RecordingScript::Adapter adapter;
    adapter.caps.pixel_shader_version = 0xffff0104u;
    adapter.caps.max_simultaneous_textures = 8;
    adapter.caps.max_texture_width = adapter.caps.max_texture_height = 4096;
    adapter.description = "bench adapter";
    script.adapters.push_back(adapter);
    auto made = std::make_unique<d3d::RecordingRuntime>(script);
    runtime = made.get();
    return std::make_unique<d3d::RecordingModule>(true, std::move(made));
}

// range(0): 0 the recording runtime, 1 the OpenGL one. Moving sprites go a
// pixel right and back in turn.
void submit_frames(benchmark::State& state, bool moving)
{
    const norv::logs::Creator log("bench");
    const hard::Manager::Creator manager;
    d3d::RecordingRuntime* recording = nullptr;
    Device device(state.range(0) == 0 ? recording_runtime(recording) : d3d::load_gl_runtime(true));
    std::vector<RenderSprite> sprites = make_sprites(device.texture.get(), 0);
    {
        RenderContext context;
        float step = 1;
        for (auto _ : state) {
            if (moving) {
                for (RenderSprite& sprite : sprites)
                    for (norv::math::Vector3<float>& corner : sprite.corners)
                        corner.x += step;
                step = -step;
            }
            device.frame(context, sprites);
            // A frame's calls are dropped with it: a log kept over the whole
            // run would grow by some 90 calls a frame, without bound.
            if (recording != nullptr)
                recording->calls().clear();
        }
    }
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SpriteSubmission(benchmark::State& state)
{
    submit_frames(state, false);
}
BENCHMARK(BM_SpriteSubmission)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MovingSpriteSubmission(benchmark::State& state)
{
    submit_frames(state, true);
}
BENCHMARK(BM_MovingSpriteSubmission)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EngineFrame(benchmark::State& state)
{
    const norv::logs::Creator log("bench");
    const hard::Manager::Creator manager;
    Device device(d3d::load_gl_runtime(true));
    std::vector<RenderSprite> sprites = make_sprites(device.texture.get(), 0.5);
    {
        RenderContext context;
        for (auto _ : state) {
            device.frame(context, sprites);
            glFinish();
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A bare OpenGL 2.1 context drawing to an off-screen framebuffer of the
// frame's size, with a depth buffer if asked: the sprites' picture bound with
// the mip chain OpenGL makes, sampled within and between levels, and no
// dithering.
class BareContext {
public:
    explicit BareContext(bool depth)
    {
        auto get_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        display_ = get_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        eglInitialize(display_, nullptr, nullptr);
        eglBindAPI(EGL_OPENGL_API);
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 2, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(2, renderbuffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, frame_width, frame_height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
        if (depth) {
            glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, frame_width, frame_height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
        }
        glViewport(0, 0, frame_width, frame_height);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        const std::vector<std::uint32_t> texels = sprite_picture();
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 128, 128, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glDisable(GL_DITHER);
        glEnable(GL_TEXTURE_2D);
        glMatrixMode(GL_PROJECTION);
        glOrtho(-frame_width / 2.0, frame_width / 2.0, -frame_height / 2.0, frame_height / 2.0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
    }
    ~BareContext()
    {
        glDeleteTextures(1, &texture_);
        glDeleteRenderbuffers(2, renderbuffers_);
        glDeleteFramebuffers(1, &framebuffer_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    BareContext(const BareContext&) = delete;
    BareContext& operator=(const BareContext&) = delete;

private:
    EGLDisplay display_;
    EGLContext context_;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {};
    GLuint texture_ = 0;
};

// Each sprite's quad as two triangles of the engine's corner order, (0, 1, 2)
// and (2, 1, 3), the corners as sprite_quad() places them.
template <class Vertex, class Make>
std::vector<Vertex> sprite_triangles(Make make)
{
    std::vector<Vertex> vertices;
    for (int i = 0; i < sprite_count; ++i) {
        const float x = sprite_x(i);
        const float y = sprite_y(i);
        const Vertex corners[4] = {make(x, y, 0.0f, 1.0f), make(x, y + sprite_size, 0.0f, 0.0f),
                                   make(x + sprite_size, y, 1.0f, 1.0f),
                                   make(x + sprite_size, y + sprite_size, 1.0f, 0.0f)};
        for (const int corner : {0, 1, 2, 2, 1, 3})
            vertices.push_back(corners[corner]);
    }
    return vertices;
}

// The same frame as plainly as OpenGL 2.1 draws it: an off-screen
// framebuffer, one texture whose levels OpenGL makes, the quads of every
// sprite in one client vertex array, half transparency through the vertex
// colour, one draw call.
class HandWritten {
public:
    HandWritten() : context_(false)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, 0.5f);
        vertices_ = sprite_triangles<std::array<float, 4>>(
            [](float x, float y, float u, float v) { return std::array<float, 4>{x, y, u, v}; });
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    void frame()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        glVertexPointer(2, GL_FLOAT, 16, vertices_.data());
        glTexCoordPointer(2, GL_FLOAT, 16, vertices_.data()->data() + 2);
        glDrawArrays(GL_TRIANGLES, 0, sprite_count * 6);
        glFinish();
    }

private:
    BareContext context_;
    std::vector<std::array<float, 4>> vertices_;
};

void BM_HandWrittenFrame(benchmark::State& state)
{
    HandWritten program;
    for (auto _ : state)
        program.frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HandWrittenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sprite pass of BM_SpriteSubmission as plainly as OpenGL 2.1 submits
// it: the same 12,000 vertices in the device's layout (position, colour,
// texture coordinates) in a buffer object filled once, a colour and depth
// clear, depth tested and written, the alpha test that keeps opaque texels
// as the device sets it, back faces culled and source-alpha blending (the
// device's states, though they change no pixel here), one draw. The frame is
// waited for, so that the CPU time is the calling thread's own, as in
// BM_SpriteSubmission/1. Nothing of the engine is in it: what is left is the
// driver's work for those triangles.
class HandWrittenSubmission {
public:
    HandWrittenSubmission() : context_(true)
    {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 254.0f / 255);
        // Back faces culled, as the device culls them; the sprites' corners
        // turn clockwise here, so none is.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const std::vector<Vertex> vertices = sprite_triangles<Vertex>(
            [](float x, float y, float u, float v) { return Vertex{x, y, 0, 0xffffffffu, u, v}; });
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex),
                       reinterpret_cast<const void*>(offsetof(Vertex, colour)));
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    }
    ~HandWrittenSubmission() { glDeleteBuffers(1, &buffer_); }
    HandWrittenSubmission(const HandWrittenSubmission&) = delete;
    HandWrittenSubmission& operator=(const HandWrittenSubmission&) = delete;

    void frame()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, sprite_count * 6);
        glFinish();
    }

private:
    struct Vertex {
        float x, y, z;
        std::uint32_t colour;
        float u, v;
    };

    BareContext context_;
    GLuint buffer_ = 0;
};

void BM_HandWrittenSubmission(benchmark::State& state)
{
    HandWrittenSubmission program;
    for (auto _ : state)
        program.frame();
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HandWrittenSubmission)->Unit(benchmark::kMicrosecond);

} // namespace
