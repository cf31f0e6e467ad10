/*
 * Builds scripted adapters, capability maps and a fixture that drives a Hardware without a real
 * Direct3D. A test class may override script() to change the adapters; SetUp() then makes the
 * window and the runtime, and start() makes the device. From then on calls() and device() show
 * what reached the runtime. Inside directx8 the name testing means this namespace, which is why
 * googletest's own is written ::testing.
 */
#pragma once
// Devices over the recording runtime on a hidden window, with the log
// captured: what the device asked of the runtime and what it wrote.

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/application/window.h"
#include "norv/core/log.h"
#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/hard/manager.h"
#include "platform/d3d9_recording.h"
#include "platform/messages.h"

namespace norv::lib3d::hard::directx8::testing {

namespace d3d = platform::d3d9;

// An adapter of the first driver class: pixel shader 1.4, 8 textures,
// hardware transform and lighting, 32-bit everything.
inline d3d::Caps modern_caps()
{
    d3d::Caps caps;
    // The low word holds the version, major byte before minor: 0x0104 is 1.4.
    caps.pixel_shader_version = 0xffff0104u;
    caps.vertex_shader_version = 0xfffe0101u;
    caps.max_simultaneous_textures = 8;
    caps.max_texture_blend_stages = 8;
    caps.dev_caps = d3d::Caps::dev_hw_transform_and_light | d3d::Caps::dev_hw_rasterization;
    caps.max_texture_width = caps.max_texture_height = 1024;
    caps.max_point_size = 64;
    caps.max_vertex_index = 0xffffff;
    caps.alpha_cmp_caps = d3d::Caps::cmp_equal | d3d::Caps::cmp_not_equal;
    caps.texture_caps = d3d::Caps::texture_alpha;
    return caps;
}

// A test that needs two adapters can copy the first entry of the script and change the copy.
inline d3d::RecordingScript one_adapter(const std::string& description = "Test adapter")
{
    d3d::RecordingScript script;
    d3d::RecordingScript::Adapter adapter;
    adapter.caps = modern_caps();
    adapter.description = description;
    script.adapters.push_back(adapter);
    return script;
}

// The capability map the creator would hand a device.
inline CapabilityMap capability_map(int pixel_shader, int textures, bool hardware_tl, bool multiply_add)
{
    // Flags are stored as 0 or 1 next to plain numbers, and a shader version as its low word
    // alone: 0x104, not 0xffff0104.
    CapabilityMap map;
    map["device_caps.PixelShaderVersion"] = pixel_shader;
    map["device_caps.MaxSimultaneousTextures"] = textures;
    map["device_caps.DevCaps.D3DDEVCAPS_HWTRANSFORMANDLIGHT"] = hardware_tl ? 1 : 0;
    map["device_caps.TextureOpCaps.D3DTEXOPCAPS_MULTIPLYADD"] = multiply_add ? 1 : 0;
    map["device_caps.MaxTextureWidth"] = 1024;
    map["device_caps.MaxTextureHeight"] = 1024;
    map["device_caps.VertexShaderVersion"] = 0x100;
    return map;
}

// Messages get the default treatment, so the window adds no behaviour of its own to a test.
inline std::intptr_t window_procedure(void*, platform::WindowHandle window, unsigned message, std::uintptr_t wparam,
                                      std::intptr_t lparam)
{
    return platform::default_window_proc(window, message, wparam, lparam);
}

template <class T>
SimpleArray<T> array(std::initializer_list<T> values)
{
    // The size is fixed first and the values are copied in; an empty list gives an array of length
    // 0.
    SimpleArray<T> result(values.size());
    std::copy(values.begin(), values.end(), result.data());
    return result;
}

// Naming float here lets a list mix 0 and 0.5f or be empty; array() could not deduce its type from
// either.
inline SimpleArray<float> floats(std::initializer_list<float> values)
{
    return array<float>(values);
}

inline std::string text(const String& string)
{
    // The range gives the length, so no terminator is needed.
    return {string.begin(), string.end()};
}

inline bool has_line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline int count_of(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Lines from the first that starts with prefix on.
inline std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& prefix)
{
    // rfind limited to position 0 is a test for a prefix. Without a match the result is empty.
    auto first = std::find_if(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return {first, lines.end()};
}

// A windowed device on a 64 x 48 window over the recording runtime.
class RecordingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        handle = platform::create_window("device", 64, 48, true, window_procedure, nullptr);
        ASSERT_NE(handle, nullptr);
        window = std::make_unique<Window>(handle);
        runtime = std::make_unique<d3d::RecordingRuntime>(script());
    }

    void TearDown() override
    {
        // The device was built on the runtime and the window, so it goes first; the handle is
        // destroyed last, after its wrapper.
        hardware.reset();
        runtime.reset();
        window.reset();
        platform::destroy_window(handle);
    }

    virtual d3d::RecordingScript script() { return one_adapter(); }

    // Makes the device and sets the windowed mode; the log so far is dropped.
    void start(CapabilityMap map = capability_map(0x104, 8, true, true))
    {
        ::testing::internal::CaptureStdout();
        hardware = std::make_unique<Hardware>(*runtime, 0, map);
        ASSERT_TRUE(hardware->set_mode(*window, {"No (Window mode)", "0", "0", "None"}));
        ::testing::internal::GetCapturedStdout();
        runtime->calls().clear();
    }

    // Valid after start(), which brings the runtime's device into being.
    d3d::RecordingDevice& device() { return *runtime->device(); }
    std::vector<std::string>& calls() { return runtime->calls(); }

    // Log and manager are declared first so that they are built before a device and destroyed
    // after it.
    logs::Creator log{"device tests"};
    Manager::Creator manager;
    platform::WindowHandle handle = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<d3d::RecordingRuntime> runtime;
    std::unique_ptr<Hardware> hardware;
};

} // namespace norv::lib3d::hard::directx8::testing
