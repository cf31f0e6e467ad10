/*
 * Picks formats for one graphics adapter, creates and resets the Direct3D device on it, and hands
 * out the textures, buffers and render targets that live on that device. The constructor reads the
 * capabilities, picks a driver class and lists the modes on offer; set_mode() then fills mode_ and
 * present_ and makes the device. After that a frame runs from start_frame() to end_frame(), with
 * drawing in between. A lost device or a resized window goes through lose_resources(),
 * reset_device() and restore_resources(), in that order. The state they share is mode_, present_,
 * client_rect_, frame_wait_ and the cached blend_mode_.
 */
#include "norv/lib3d/hard/directx8/hardware.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device_objects.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/directx8/buffers.h"
#include "norv/lib3d/hard/directx8/textures.h"
#include "norv/lib3d/hard/manager.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using Formats = std::vector<d3d::Format>;

const char* const dashes = "--------------------------------------------------------------\n";

// The search is case-sensitive, so the constructor lower-cases the adapter description before
// looking for lower-case words in it.
bool contains(const std::string& text, const char* word)
{
    return text.find(word) != std::string::npos;
}

// Per pixel-format kind: the texture formats to try, with 16-bit ones first
// or last.
const Formats& texture_candidates(int kind, bool prefer_16bit)
{
    using namespace d3d;
    // Order is priority: choose_formats() takes the first entry the adapter accepts. With the
    // 16-bit preference, kind 0 becomes a4r4g4b4 where that is supported, and a8r8g8b8 is tried
    // next.
    static const Formats alpha16 = {format_a4r4g4b4, format_a8r8g8b8, format_a1r5g5b5};
    static const Formats alpha32 = {format_a8r8g8b8, format_a4r4g4b4, format_a1r5g5b5};
    // The formats without alpha come first within their size, and those with alpha serve as a
    // fallback, so a card lacking r5g6b5 still gets a usable format.
    static const Formats colour16 = {format_r5g6b5, format_a1r5g5b5, format_x1r5g5b5, format_a4r4g4b4,
                                     format_r8g8b8, format_x8r8g8b8, format_a8r8g8b8};
    static const Formats colour32 = {format_r8g8b8, format_x8r8g8b8, format_a8r8g8b8, format_r5g6b5,
                                     format_x1r5g5b5, format_a1r5g5b5, format_a4r4g4b4};
    static const Formats opaque16 = {format_r5g6b5, format_x1r5g5b5, format_a1r5g5b5, format_a4r4g4b4,
                                     format_r8g8b8, format_x8r8g8b8, format_a8r8g8b8};
    // This list starts with 16-bit formats too. Compared with opaque16, the preference just moves
    // a4r4g4b4 from before the larger formats to after them.
    static const Formats opaque32 = {format_r5g6b5, format_x1r5g5b5, format_a1r5g5b5, format_r8g8b8,
                                     format_x8r8g8b8, format_a8r8g8b8, format_a4r4g4b4};
    // Both key lists begin with a1r5g5b5, whose single alpha bit is enough for a texel that is
    // either shown or not. The preference decides which of the other two follows.
    static const Formats key16 = {format_a1r5g5b5, format_a4r4g4b4, format_a8r8g8b8};
    static const Formats key32 = {format_a1r5g5b5, format_a8r8g8b8, format_a4r4g4b4};
    static const Formats four = {format_a4r4g4b4, format_a8r8g8b8, format_a1r5g5b5};
    switch (kind) {
    case 0:
    case 1:
        return prefer_16bit ? alpha16 : alpha32;
    case 2:
    case 3:
    case 4:
        return prefer_16bit ? colour16 : colour32;
    case 5:
    case 8:
        return prefer_16bit ? opaque16 : opaque32;
    case 6:
        return prefer_16bit ? key16 : key32;
    // Kind 7 ends up here, as would any number outside 0 to 8, and the 16-bit preference has no
    // effect on it.
    default:
        return four;
    }
}

} // namespace

// Needs the capabilities already gathered in caps and creates no device. It turns them into flags,
// chooses the driver class and publishes the attribute table, so a caller can offer modes before
// set_mode() is called. It throws if the adapter can't be described.
Hardware::Hardware(d3d::Runtime& runtime, int adapter, CapabilityMap& caps) : runtime_(runtime), adapter_(adapter)
{
    std::string description;
    if (runtime_.get_adapter_description(adapter_, description) != d3d::ok)
        throw Gluck("norv::lib3d::hard::directx8::Hardware::Hardware", "GetAdapterIdentifier() failed");
    description_ = description.c_str();
    // Adapters count from 0 but are shown from 1, so adapter 0 gets a name starting with "1:
    // DirectX8 on ".
    driver_name_ = String::format("%d", adapter_ + 1) + ": DirectX8 on " + description_;

    auto flag = [&caps](const char* key) { return caps[key] != 0; };
    has_point_sprites_ = caps["device_caps.MaxPointSize"] > 1;
    max_vertex_index_ = caps["device_caps.MaxVertexIndex"];
    auto_mipmaps_ = flag("device_caps.Caps2.D3DCAPS2_CANAUTOGENMIPMAP");
    const bool incr_sat = flag("device_caps.StencilCaps.D3DSTENCILCAPS_INCRSAT");
    const bool decr_sat = flag("device_caps.StencilCaps.D3DSTENCILCAPS_DECRSAT");
    // Shadows need the colour write mask and stencil operations to keep, raise and lower a value.
    // Either form of raising and lowering will do, saturating or wrapping.
    shadows_ = flag("device_caps.PrimitiveMiscCaps.D3DPMISCCAPS_COLORWRITEENABLE") &&
               (decr_sat || flag("device_caps.StencilCaps.D3DSTENCILCAPS_DECR")) &&
               (incr_sat || flag("device_caps.StencilCaps.D3DSTENCILCAPS_INCR")) &&
               flag("device_caps.StencilCaps.D3DSTENCILCAPS_KEEP");
    // The saturating operation is taken when the card reports it and the wrapping one otherwise.
    // Each direction is decided by itself, so a card may end up with a mixed pair.
    stencil_increment_ = incr_sat ? 4 : 7;
    stencil_decrement_ = decr_sat ? 5 : 8;
    // EQUAL is the alpha comparison that render() sets for its opaque pass.
    transparency_ = flag("device_caps.AlphaCmpCaps.D3DPCMPCAPS_EQUAL") &&
                    flag("device_caps.AlphaCmpCaps.D3DPCMPCAPS_NOTEQUAL") &&
                    flag("device_caps.TextureCaps.D3DPTEXTURECAPS_ALPHA");
    hardware_vertex_processing_ = flag("device_caps.DevCaps.D3DDEVCAPS_HWTRANSFORMANDLIGHT");
    hardware_vertex_shader_ = caps["device_caps.VertexShaderVersion"] > 256;
    max_anisotropy_ = caps["device_caps.MaxAnisotropy"];
    // The smaller of the two limits is kept, so a square texture of this size fits both ways: 4096
    // by 2048 gives 2048.
    max_texture_size_ = std::min(caps["device_caps.MaxTextureHeight"], caps["device_caps.MaxTextureWidth"]);

    logs::Log& log = logs::log();
    log << "\nSummary for device: " << driver_name_ << "\n" << dashes;
    log << (has_point_sprites_ ? "Sprites\n" : "No sprites\n");
    log << (auto_mipmaps_ ? "Auto Mipmaps\n" : "No auto mipmaps\n");
    log << (shadows_ ? "Shadows\n" : "No shadows\n");
    log << (transparency_ ? "Transparency\n" : "No transparency\n");
    log << (max_anisotropy_ != 0 ? "Anisotropic filtering\n" : "No anisotropic filtering\n");
    log << (hardware_vertex_shader_ ? "Try Using Hardware Vertex Shader\n" : "Not Using Hardware Vertex Shaders\n");
    log << (hardware_vertex_processing_ ? "Try Hardware Vertex Processing\n" : "Skip hardware vertex processing\n");

    // A lower-case copy is searched, while description_ keeps the adapter's own spelling for
    // display.
    std::string lower = description;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool is_intel = contains(lower, "intel");
    const bool is_geforce = contains(lower, "geforce");
    if (is_intel)
        log << "ByName detection: Intel found\n";
    if (is_geforce)
        log << "ByName detection: GeForce found\n";

    const int ps = caps["device_caps.PixelShaderVersion"];
    const int textures = caps["device_caps.MaxSimultaneousTextures"];
    // One row of the driver choice: a condition, the log line for it, and the two settings that
    // follow from it.
    struct Rule {
        bool holds;
        const char* line;
        int driver_class;
        bool prefer_16bit;
    };
    // The first rule that holds wins, so order matters. Pixel shader 0x104 with 6 textures matches
    // the first rule, but on a GeForce it falls to the second. An Intel card with hardware
    // transform still matches the third and gets class 1 with 16-bit textures; without it, the
    // Intel card skips the fourth rule and ends in class 0.
    const Rule rules[] = {
        {ps >= 0x104 && textures >= 6 && !is_geforce, "Using Radeon8500-compatible driver\n", 1, false},
        {ps >= 0x103 && textures >= 4, "Using GeForce4-compatible driver\n", 1, false},
        {hardware_vertex_processing_, "Using Old-Style driver on fast card, like GeForce4MX\n", 1, true},
        {flag("device_caps.TextureOpCaps.D3DTEXOPCAPS_MULTIPLYADD") && !is_intel,
         "Using Old-Style driver on moderate card, like GeForce2\n", 1, true},
        {true, "Using Old-Style driver on very old card (or on Intel card :))\n", 0, true},
    };
    // The last rule holds unconditionally, so find_if can't return the end and the dereference is
    // valid.
    const Rule& rule = *std::find_if(std::begin(rules), std::end(rules), [](const Rule& r) { return r.holds; });
    log << rule.line;
    driver_class_ = rule.driver_class;
    prefer_16bit_textures_ = rule.prefer_16bit;
    // These are the default resolutions: 1024 by 768 for class 1 and 800 by 600 for class 0. They
    // must be set before the attribute defaults below, which print them.
    mode_.resolution_x = driver_class_ == 1 ? 1024 : 800;
    mode_.resolution_y = driver_class_ == 1 ? 768 : 600;

    set_attribute_names({"Fullscreen", "ResolutionX", "ResolutionY", "Antialiasing"},
                        {"Yes", String::format("%d", mode_.resolution_x), String::format("%d", mode_.resolution_y),
                         "None"});
    // choose_formats() reads mode_.fullscreen, so the flag is set before each call. Window rows
    // come first in the table, then full-screen ones. prefer_16bit_textures_ and driver_class_
    // must be known by now as well.
    mode_.fullscreen = false;
    add_rows();
    mode_.fullscreen = true;
    add_rows();
}

// stop_mode() has to come first: the resources are still listed then, so they can let go of their
// device objects before the device goes. Detaching them afterwards cuts their tie to this object,
// which they may outlive.
Hardware::~Hardware()
{
    stop_mode();
    DeviceResource::detach_all(resources_);
    render_targets_.clear();
}

// Fills the format fields of mode_ for the current fullscreen flag and returns false if no
// workable set exists. Display and back buffer come first, then render target with depth, then the
// texture formats, because each step is checked against the display format found before it. After
// a false return mode_ may be partly updated, so its formats must not be used.
bool Hardware::choose_formats()
{
    using namespace d3d;
    // Pairs are display format and back buffer format, in order of preference. Class 0 tries
    // 16-bit pairs first, class 1 starts with 32-bit ones.
    static const std::pair<Format, Format> class0[] = {{format_r5g6b5, format_r5g6b5},
                                                       {format_x1r5g5b5, format_x1r5g5b5},
                                                       {format_x1r5g5b5, format_a1r5g5b5},
                                                       {format_x8r8g8b8, format_a8r8g8b8},
                                                       {format_x8r8g8b8, format_x8r8g8b8}};
    static const std::pair<Format, Format> class1[] = {{format_x8r8g8b8, format_a8r8g8b8},
                                                       {format_x8r8g8b8, format_x8r8g8b8},
                                                       {format_r5g6b5, format_r5g6b5},
                                                       {format_x1r5g5b5, format_x1r5g5b5},
                                                       {format_x1r5g5b5, format_a1r5g5b5}};
    const auto& pairs = driver_class_ == 0 ? class0 : class1;
    bool found = false;
    if (mode_.fullscreen) {
        for (const auto& [display, back_buffer] : pairs) {
            if (runtime_.check_device_type(adapter_, display, back_buffer, false) == ok) {
                mode_.display_format = display;
                mode_.back_buffer_format = back_buffer;
                found = true;
                break;
            }
        }
    } else {
        // A window can't change the desktop's format, so the display format is read from the
        // adapter and just the second half of each pair is tried as back buffer. Pairs that share
        // a back buffer format are harmless here, as the first success ends the loop.
        DisplayMode display;
        runtime_.get_adapter_display_mode(adapter_, display);
        mode_.display_format = display.format;
        for (const auto& pair : pairs) {
            if (runtime_.check_device_type(adapter_, display.format, pair.second, true) == ok) {
                mode_.back_buffer_format = pair.second;
                found = true;
                break;
            }
        }
    }
    if (!found)
        return false;

    static const Format targets[] = {format_a2b10g10r10, format_x8r8g8b8, format_r8g8b8,   format_a8r8g8b8,
                                     format_r5g6b5,      format_x1r5g5b5, format_a1r5g5b5};
    static const Format depths[] = {format_d32,   format_d24x8,   format_d16,  format_d16_lockable,
                                    format_d24s8, format_d24x4s4, format_d15s1};
    const Format display = mode_.display_format;
    // Clearing both fields first matters, since the code below uses format_unknown to tell that
    // nothing was found and old values from an earlier call would hide that.
    mode_.render_target_format = format_unknown;
    mode_.depth_format = format_unknown;
    for (Format target : targets) {
        if (runtime_.check_device_format(adapter_, display, usage_render_target, resource_texture, target) != ok)
            continue;
        // The depth format has to match both the back buffer and the render target, so one format
        // serves for drawing to either. If no depth format fits this target, the next target is
        // tried.
        for (Format depth : depths) {
            if (runtime_.check_depth_stencil_match(adapter_, display, mode_.back_buffer_format, depth) == ok &&
                runtime_.check_depth_stencil_match(adapter_, display, target, depth) == ok) {
                mode_.render_target_format = target;
                mode_.depth_format = depth;
                break;
            }
        }
        // The inner break leaves just the depth loop; this one stops the search for targets once a
        // pair is complete.
        if (mode_.depth_format != format_unknown)
            break;
    }
    // With no common depth format, one that suits the back buffer alone is accepted, and
    // render_target_format stays format_unknown. Without any depth format the whole choice fails.
    if (mode_.depth_format == format_unknown) {
        for (Format depth : depths) {
            if (runtime_.check_depth_stencil_match(adapter_, display, mode_.back_buffer_format, depth) == ok) {
                mode_.depth_format = depth;
                break;
            }
        }
    }
    if (mode_.depth_format == format_unknown)
        return false;

    // A missing plain texture format for any kind makes the adapter unusable in this mode. A
    // missing cube format is tolerated: it stays format_unknown, and create_texture_cubic()
    // answers with an inert texture.
    for (int kind = 0; kind < 9; ++kind) {
        const Formats& candidates = texture_candidates(kind, prefer_16bit_textures_);
        mode_.texture_formats[kind] = format_unknown;
        mode_.cube_texture_formats[kind] = format_unknown;
        for (Format candidate : candidates) {
            if (runtime_.check_device_format(adapter_, display, 0, resource_texture, candidate) == ok) {
                mode_.texture_formats[kind] = candidate;
                break;
            }
        }
        if (mode_.texture_formats[kind] == format_unknown)
            return false;
        for (Format candidate : candidates) {
            if (runtime_.check_device_format(adapter_, display, 0, resource_cube_texture, candidate) == ok) {
                mode_.cube_texture_formats[kind] = candidate;
                break;
            }
        }
    }
    return true;
}

// Adds table rows for the current value of mode_.fullscreen, and none if no formats fit. A
// resolution yields up to three rows, for no antialiasing, 2 samples and 4 samples.
void Hardware::add_rows()
{
    if (!choose_formats())
        return;
    // Adapters list the same size several times, for instance once per refresh rate. The set drops
    // the repeats and sorts the rows by width, then height.
    std::set<std::pair<std::uint32_t, std::uint32_t>> resolutions;
    if (mode_.fullscreen) {
        const int count = runtime_.get_adapter_mode_count(adapter_, d3d::format_unknown);
        for (int i = 0; i < count; ++i) {
            d3d::DisplayMode mode;
            if (runtime_.enum_adapter_modes(adapter_, d3d::format_unknown, i, mode) == d3d::ok)
                resolutions.insert({mode.width, mode.height});
        }
    } else {
        // A window brings its own size, so one row with 0 by 0 stands for every window size.
        resolutions.insert({0, 0});
    }
    const bool windowed = !mode_.fullscreen;
    // Colour and depth surfaces are used together and need the same sample count, so both formats
    // must support it.
    auto samples = [&](std::int32_t count) {
        return runtime_.check_device_multi_sample_type(adapter_, mode_.back_buffer_format, windowed, count) ==
                   d3d::ok &&
               runtime_.check_device_multi_sample_type(adapter_, mode_.depth_format, windowed, count) == d3d::ok;
    };
    for (const auto& [width, height] : resolutions) {
        Row row = {mode_.fullscreen ? "Yes" : "No (Window mode)", String::format("%u", width),
                   String::format("%u", height), "None"};
        add_attribute_table_row(row);
        if (samples(2)) {
            // set_mode() compares against these exact texts to get the sample count back. Changing
            // one here without the other would quietly turn antialiasing off.
            row[3] = "2xSamples (Medium)";
            add_attribute_table_row(row);
        }
        if (samples(4)) {
            row[3] = "4xSamples (High)";
            add_attribute_table_row(row);
        }
    }
}

// Several device formats share one result, so the mapping can't be reversed: x8r8g8b8 and a8r8g8b8
// both give 0. Formats with no counterpart, such as a2b10g10r10 or the depth formats, throw.
int Hardware::remap_pictureformat(d3d::Format format)
{
    switch (format) {
    case d3d::format_r8g8b8:
        return 2;
    case d3d::format_a8r8g8b8:
    case d3d::format_x8r8g8b8:
        return 0;
    case d3d::format_r5g6b5:
        return 5;
    case d3d::format_x1r5g5b5:
    case d3d::format_a1r5g5b5:
        return 6;
    case d3d::format_a4r4g4b4:
        return 7;
    default:
        throw Gluck("norv::lib3d::hard::directx8::Hardware::remap_pictureformat",
                    "D3DFORMAT could not be represented by pictureformat::Format");
    }
}

// Prints the state of mode_ as it stands. set_mode() calls it before checking whether the formats
// were found, so a failed choice is in the log too.
void Hardware::log_mode() const
{
    logs::Log& log = logs::log();
    log << "color_format: " << format_name(mode_.back_buffer_format) << "\n";
    log << "display_format: " << format_name(mode_.display_format) << "\n";
    log << "format_for_texture:\n";
    for (int kind = 0; kind < 9; ++kind)
        log << kind << ": " << format_name(mode_.texture_formats[kind]) << "\n";
    log << "format_for_cubic_texture:\n";
    for (int kind = 0; kind < 9; ++kind)
        log << kind << ": " << format_name(mode_.cube_texture_formats[kind]) << "\n";
    log << "is_fullscreen: " << (mode_.fullscreen ? "true" : "false") << "\n";
    log << "render_target_format: " << format_name(mode_.render_target_format) << "\n";
    log << "resolution_x: " << mode_.resolution_x << "\n";
    log << "resolution_y: " << mode_.resolution_y << "\n";
    log << "z_buffer_format: " << format_name(mode_.depth_format) << "\n";
}

// Takes a table row as built by add_rows() and brings the device up in the given window. It
// returns false on a short or unreadable row, on missing formats or when no device can be created.
// On success frame_wait_ exists and start_frame() may be called.
bool Hardware::set_mode(Window& window, const ModeRow& row)
{
    // The mode is set up for a window, so choose_formats() works from the desktop's display
    // format.
    mode_.fullscreen = false;
    if (row.size() < 4 || !converter::convert(row[1], &mode_.resolution_x) ||
        !converter::convert(row[2], &mode_.resolution_y))
        return false;
    const bool formats = choose_formats();
    // A text other than the two known ones means no multisampling. The count is then checked
    // against the formats just chosen, since support may differ from when the table was built, and
    // drops to 0 if either surface refuses it.
    mode_.multisample = row[3] == "2xSamples (Medium)" ? 2 : row[3] == "4xSamples (High)" ? 4 : 0;
    if (runtime_.check_device_multi_sample_type(adapter_, mode_.back_buffer_format, true, mode_.multisample) !=
            d3d::ok ||
        runtime_.check_device_multi_sample_type(adapter_, mode_.depth_format, true, mode_.multisample) != d3d::ok)
        mode_.multisample = 0;
    log_mode();
    if (!formats)
        return false;
    logs::log() << "Hardware::set_mode_internal() dependent parameters are ok\n";

    // Starting from an empty structure leaves the fields not named below at their defaults.
    // present_ is kept as a member because reset_device() passes it to the device again.
    present_ = {};
    present_.back_buffer_format = mode_.back_buffer_format;
    present_.back_buffer_count = 1;
    present_.multi_sample_type = mode_.multisample;
    present_.swap_effect = 1;
    present_.device_window = window.get_handle();
    present_.windowed = true;
    present_.enable_auto_depth_stencil = true;
    present_.auto_depth_stencil_format = mode_.depth_format;
    window_ = &window;
    client_rect_ = platform::get_client_rect(window.get_handle());

    // An existing device is kept, and the new present_ values reach it at the next reset_device().
    // The flag is remembered because device_ is no longer null by the time it is needed at the
    // end.
    const bool made_anew = device_ == nullptr;
    if (made_anew) {
        if (hardware_vertex_processing_) {
            logs::log() << "Hardware::set_mode_internal() try_hardware_vp\n";
            // Without usable hardware vertex shaders the device is made for mixed processing,
            // which permits software vertex work beside the hardware's.
            device_ = runtime_.create_device(adapter_, window.get_handle(),
                                             hardware_vertex_shader_ ? d3d::create_hardware_vertex_processing
                                                                     : d3d::create_mixed_vertex_processing,
                                             present_);
        }
        if (device_ == nullptr) {
            logs::log() << "Hardware::set_mode_internal() try_software_vp\n";
            device_ = runtime_.create_device(adapter_, window.get_handle(), d3d::create_software_vertex_processing,
                                             present_);
            // Clearing both flags records what the device really does, and a later set_mode() goes
            // straight to software processing.
            hardware_vertex_processing_ = false;
            hardware_vertex_shader_ = false;
        }
        if (device_ == nullptr) {
            logs::log() << logs::error << "Hardware::set_mode_internal() CreateDevice failed\n";
            return false;
        }
    }
    // Zero makes the next log_memory() treat the amount as changed and print it. The second call,
    // after restore_resources(), prints again if the new objects took memory.
    video_memory_ = 0;
    log_memory();
    restore_resources();
    log_memory();
    logs::log() << "Mode set\n";
    // What the objects kept for this device was made on the one before.
    if (made_anew)
        Manager::renew_hardware(this);
    return true;
}

// Called on each successful start_frame(), so it stays silent unless the amount has changed. It
// needs a device.
void Hardware::log_memory()
{
    const std::uint32_t memory = device_->get_available_texture_mem();
    if (memory == video_memory_)
        return;
    video_memory_ = memory;
    // Whole megabytes are printed because the division is on integers: 130000000 bytes give 123.
    // Two different amounts can therefore log the same number.
    logs::log() << "Device (Video+AGP) Memory Available: "
                << String::format("%g", static_cast<double>(memory / 1024 / 1024)) << "Mb\n";
}

// Lets go of what would block a device reset: Direct3D refuses to reset while resources in the
// default pool are still held. It also works without a device, as stop_mode() may run before one
// was made.
void Hardware::lose_resources()
{
    logs::log() << "Hardware::lose_resources()\n";
    // Dropping frame_wait_ is also what makes is_operational() false.
    frame_wait_.reset();
    default_textures_.reset();
    if (device_ != nullptr) {
        // The device holds references to whatever is bound, so textures, streams and indices are
        // unbound before their owners release them.
        for (std::uint32_t stage = 0; stage < 8; ++stage)
            device_->set_texture(stage, nullptr);
        device_->set_stream_source(0, nullptr, 0, 0);
        device_->set_stream_source(1, nullptr, 0, 0);
        device_->set_indices(nullptr);
    }
    for (DeviceResource* resource : resources_)
        resource->lose();
    for (directx8::RenderTarget* target : render_targets_)
        target->release();
}

// Rebuilds the per-frame objects and the basic device states after a device is created or reset.
// It needs device_ and the formats in mode_, and leaves is_operational() true.
void Hardware::restore_resources()
{
    logs::log() << "Hardware::restore_resources()\n";
    // The old object is destroyed first; a plain assignment would build the new one while the old
    // still held its surfaces.
    frame_wait_.reset();
    frame_wait_ = std::make_unique<FrameWait>(*device_, mode_.render_target_format);
    default_textures_.reset();
    default_textures_ = std::make_unique<DefaultTextures>(*device_, mode_.texture_formats[0]);
    // A reset puts device states back to their defaults, so these have to be set again here.
    // item_material() later changes the same filters per item.
    for (std::uint32_t sampler = 0; sampler < 2; ++sampler) {
        for (d3d::SamplerState state : {d3d::ss_min_filter, d3d::ss_mag_filter, d3d::ss_mip_filter})
            device_->set_sampler_state(sampler, state, d3d::filter_linear);
    }
    device_->set_render_state(d3d::rs_alpha_blend_enable, 1);
    device_->set_render_state(d3d::rs_specular_enable, 0);
}

// frame_wait_ lives from restore_resources() to lose_resources(), so its presence tells whether
// the device objects are in place.
bool Hardware::is_operational() const
{
    return frame_wait_ != nullptr;
}

// Returns true when the device accepted the reset; the caller must then call restore_resources().
// After a failure the object stays not operational.
bool Hardware::reset_device()
{
    if (is_operational())
        lose_resources();
    present_.back_buffer_count = 1;
    // For a windowed device, zero width and height tell Direct3D to take the size of the window's
    // client area, which is how a resize is picked up.
    present_.back_buffer_width = 0;
    present_.back_buffer_height = 0;
    // The reset restores the default blend states, so the cached mode no longer describes the
    // device. -1 matches no real mode and forces the next one to be sent.
    blend_mode_ = -1;
    const d3d::HResult result = device_->reset(present_);
    if (result == d3d::ok)
        return true;
    logs::log() << logs::error << "Hardware::start_frame(): device->Reset() failed hr=" << static_cast<int>(result)
                << "\n";
    return false;
}

// Returns true just when the frame may be drawn. A frame in which the device was lost, reset or
// resized is skipped, and the next call goes on from there.
bool Hardware::start_frame()
{
    if (device_ == nullptr || window_ == nullptr)
        return false;
    const platform::Rect client = platform::get_client_rect(window_->get_handle());
    // A minimised window has an empty client area. Leaving here also keeps reset_device() from
    // being run against a zero size.
    if (client.width() == 0 || client.height() == 0) {
        logs::log() << "Hardware::start_frame() : Cannot render in minimized mode\n";
        return false;
    }
    const d3d::HResult result = device_->test_cooperative_level();
    // A lost device can't be reset yet, so its resources are released once and later calls wait.
    // is_operational() prevents releasing them again on each frame.
    if (result == d3d::device_lost) {
        logs::log() << "Hardware::start_frame() : D3DERR_DEVICELOST\n";
        if (is_operational())
            lose_resources();
        blend_mode_ = -1;
        return false;
    }
    if (result == d3d::device_not_reset) {
        logs::log() << "Hardware::start_frame() : D3DERR_DEVICENOTRESET\n";
        // client_rect_ is not updated here. If the window changed size meanwhile, the next call
        // sees the difference and resets once more.
        if (reset_device())
            restore_resources();
        return false;
    }
    // Just the size counts: moving the window needs no reset.
    if (client.width() == client_rect_.width() && client.height() == client_rect_.height()) {
        if (frame_wait_ == nullptr)
            throw Gluck("norv::lib3d::hard::directx8::Hardware::start_frame",
                        "DirectGraphics 9 reported the device is no more operational");
        frame_wait_->run();
        log_memory();
        return true;
    }
    logs::log() << "Hardware::start_frame() : window size changed\n";
    if (reset_device()) {
        // The new size is stored after a successful reset, so a failed one leaves the difference
        // in place and is tried again next frame.
        client_rect_ = client;
        restore_resources();
    }
    return false;
}

// A failed present is just logged; a lost device shows up in the cooperative level test of the
// next start_frame().
void Hardware::end_frame()
{
    if (device_ != nullptr && device_->present() != d3d::ok)
        logs::log() << logs::error << "Present returned BAD status\n";
}

// The resources are released before the device pointer is dropped. Here reset() lets go of the
// device object, unlike reset_device(), which keeps it. With window_ null, start_frame() returns
// false until set_mode() is called again.
void Hardware::stop_mode()
{
    logs::log() << "Hardware::stop_mode()\n";
    lose_resources();
    device_.reset();
    // The next device starts with its own states.
    blend_mode_ = -1;
    window_ = nullptr;
}

// The size comes from client_rect_, as stored by set_mode() or the last resize reset, not from the
// live window or from mode_.resolution_x.
int Hardware::get_width() const
{
    return client_rect_.width();
}

int Hardware::get_height() const
{
    return client_rect_.height();
}

// Device objects

std::unique_ptr<hard::Texture> Hardware::create_texture(int level_count, int kind, int width, int height)
{
    return std::make_unique<Texture>(*this, level_count, kind, width, height);
}

// The range check on kind comes first because it guards the array index. A kind the adapter has no
// cube format for gets an inert texture rather than null, so callers need no special case.
std::unique_ptr<hard::TextureCubic> Hardware::create_texture_cubic(int level_count, int kind, int width,
                                                                   int height)
{
    if (kind < 0 || kind > 8 || mode_.cube_texture_formats[static_cast<std::size_t>(kind)] == d3d::format_unknown)
        return std::make_unique<InertTextureCubic>(level_count, kind, width, height);
    return std::make_unique<TextureCubic>(*this, level_count, kind, width, height);
}

std::unique_ptr<hard::VertexBuffer> Hardware::create_vertex_buffer(bool dynamic)
{
    return std::make_unique<VertexBuffer>(*this, dynamic);
}

// The highest vertex index the card accepts goes along with the buffer.
std::unique_ptr<hard::IndexBuffer> Hardware::create_index_buffer()
{
    return std::make_unique<IndexBuffer>(*this, max_vertex_index_);
}

std::unique_ptr<hard::PointBuffer> Hardware::create_point_buffer()
{
    return std::make_unique<PointBuffer>(*this);
}

// The caller owns the target, while render_targets_ keeps a bare pointer so that lose_resources()
// can release its surfaces. A target must therefore not stay in the list once it is destroyed.
std::unique_ptr<hard::RenderTarget> Hardware::create_render_target(const Atom& name, int width, int height)
{
    auto target = std::make_unique<directx8::RenderTarget>(*this, name, width, height);
    render_targets_.push_back(target.get());
    return target;
}

// Returns the first target made under that name, or null. The texture belongs to the target, so
// the pointer is valid no longer than the target itself.
hard::Texture* Hardware::find_render_target_texture(const Atom& name)
{
    for (directx8::RenderTarget* target : render_targets_) {
        if (target->get_name() == name)
            return &target->get_face();
    }
    return nullptr;
}

} // namespace norv::lib3d::hard::directx8
