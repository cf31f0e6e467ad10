#pragma once
// What the tests of the flat node types stand on: scene files and pictures
// held in memory behind the background loader, the engine's node types, and
// the OpenGL device on a hidden 64 x 48 window, headless. One unit is one
// pixel, y up. A loaded scene sits in the middle of the window, so it is
// centred on its origin while the world stays positive, where the sprite
// batch snaps corners to pixel edges.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/application/window.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/material/material_stage.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/flat_node_types.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/render_context.h"
#include "norv/pictureformat/picture_files.h"
#include "platform/d3d9_gl.h"
#include "platform/messages.h"

namespace norv::lib3d::node::testing_support {

using Files = std::map<std::string, std::string>;

// Equal within 2 a channel: a driver may round a blended channel by one or
// two.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return std::abs(r - o.r) <= 2 && std::abs(g - o.g) <= 2 && std::abs(b - o.b) <= 2; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

constexpr int window_width = 64;
constexpr int window_height = 48;

// 0xRRGGBB as the device shows it.
inline Rgb rgb(std::uint32_t c)
{
    return {static_cast<int>(c >> 16 & 0xff), static_cast<int>(c >> 8 & 0xff), static_cast<int>(c & 0xff)};
}

// A 16 x 16 picture in four opaque quadrants: red left-bottom, green
// right-bottom, blue left-top, white right-top.
inline std::string quadrants()
{
    return norv::testing_support::bmp_picture(16, 16, [](int x, int y) -> std::uint32_t {
        if (y < 8)
            return x < 8 ? 0xffff0000u : 0xff00ff00u;
        return x < 8 ? 0xff0000ffu : 0xffffffffu;
    });
}

inline std::intptr_t flat_window_procedure(void*, platform::WindowHandle window, unsigned message,
                                           std::uintptr_t wparam, std::intptr_t lparam)
{
    return platform::default_window_proc(window, message, wparam, lparam);
}

class FlatStage : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        handle = platform::create_window("flat nodes", window_width, window_height, true, flat_window_procedure,
                                         nullptr);
        ASSERT_NE(handle, nullptr);
        window = std::make_unique<Window>(handle);
        ::testing::internal::CaptureStdout();
        creator = std::make_unique<hard::directx8::Creator>();
        ASSERT_EQ(hard::directx8::Creator::get_hardwares().size(), 1u);
        hardware = hard::directx8::Creator::get_hardwares()[0];
        ASSERT_TRUE(hardware->set_mode(*window, {"No (Window mode)", "0", "0", "None"}));
        ::testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        root.delete_children();
        ::testing::internal::CaptureStdout();
        context.reset();
        creator.reset();
        ::testing::internal::GetCapturedStdout();
        window.reset();
        platform::destroy_window(handle);
    }

    // The files, by normalised name, replace any served before.
    void serve(const Files& files)
    {
        content.reset();
        content = std::make_unique<norv::testing_support::Content>(files);
    }

    // A scene of the elements (with the files beside it), loaded under the
    // root.
    Node* load(const std::string& elements, Files files = {})
    {
        files["one.scene"] = "<Scene>" + elements + "</Scene>";
        serve(files);
        Node* scene = create_from_resource(Atom("loaded"), &root, FilesystemString("one.scene", true));
        scene->set_position({window_width / 2, window_height / 2, 0});
        return scene;
    }

    // Renders until every picture the scene asked for is on the device.
    void realise()
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            fill();
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "realisation never ends";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (material::realise_pending() != 0);
    }

    // One pass of the scene into a fresh context.
    RenderContext& fill()
    {
        context = std::make_unique<RenderContext>();
        context->projection(0, 0) = 2.0f / window_width;
        context->projection(1, 1) = 2.0f / window_height;
        context->projection(2, 2) = 0;
        context->projection(2, 3) = 0.5f;
        context->projection(0, 3) = -1;
        context->projection(1, 3) = -1;
        context->viewport = {-1, 1, 1, -1};
        context->camera_world = camera_world;
        root.render_to_list(hardware, *context);
        return *context;
    }

    // Realises, renders and draws a frame.
    void draw()
    {
        realise();
        ASSERT_TRUE(hardware->start_frame());
        hardware->render(fill(), *hardware);
    }

    // The colour of the pixel whose left-bottom corner is at unit (x, y).
    Rgb at(int x, int y)
    {
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> pixels;
        EXPECT_TRUE(platform::d3d9::read_back_buffer(*hardware->get_device(), w, h, pixels));
        const int column = window_width / 2 + x;
        const int row = window_height / 2 - 1 - y;
        if (column < 0 || row < 0 || column >= w || row >= h)
            return {-1, -1, -1};
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * w + column) * 4];
        return {p[0], p[1], p[2]};
    }

    logs::Creator log{"flat node tests"};
    std::unique_ptr<norv::testing_support::Content> content;
    animate::Soul::Creator souls;
    hard::Manager::Creator manager;
    EngineNodeTypes types;
    FlatNodeTypes flat_types;
    platform::WindowHandle handle = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<hard::directx8::Creator> creator;
    hard::directx8::Hardware* hardware = nullptr;
    std::unique_ptr<RenderContext> context;
    // Where the camera of every pass stands.
    math::Matrix4<float> camera_world;
    RootNode root{"root"};
};

} // namespace norv::lib3d::node::testing_support
