/*
 * Acts as a Direct3D 9 runtime that draws nothing: device calls become lines of text in one list,
 * and answers come from a script of adapters, formats and failures. RecordingRuntime answers the
 * capability queries and hands its call list to the RecordingDevice it makes. The device and the
 * buffers, surfaces and textures it creates share one RecordingState, which holds the list, the id
 * counter, the default-pool count, the lost state and the current bindings. Objects write their
 * own lock and release lines there, so the list keeps one order across them. Buffers and levels
 * are real memory.
 */
#include "platform/d3d9_recording.h"

#include <array>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "d3d9/pixels.h"

namespace norv::platform::d3d9 {

// What the device holds on to, so objects live while they are set.
struct Bindings {
    // The device's own two surfaces, made by bindings_of on first use; unbind points render_target
    // and depth_stencil back at them.
    std::shared_ptr<Surface> back_buffer;
    std::shared_ptr<Surface> depth;
    std::shared_ptr<Surface> render_target;
    std::shared_ptr<Surface> depth_stencil;
    std::array<std::shared_ptr<BaseTexture>, 8> textures;
    // Stream 0 only; set_stream_source records other streams without holding their buffers.
    std::shared_ptr<VertexBuffer> stream;
    std::shared_ptr<IndexBuffer> indices;
};

// Owned jointly by the device and every recorded object, so an object that outlives the device can
// still write its Release line.
struct RecordingState {
    std::shared_ptr<std::vector<std::string>> calls;
    Bindings bindings;
    // One counter serves every kind. If a texture is created first and then set, it is tex1, and
    // the surfaces bindings_of makes at that moment are backbuffer2 and depth3.
    int next_id = 1;
    // Kept by Recorded's constructor and destructor; reset fails while it is above zero.
    int default_pool_objects = 0;
    // lose_device enters lost, the next test_cooperative_level moves on to not_reset, and a
    // successful reset returns to no.
    enum class Lost { no, lost, not_reset } lost = Lost::no;

    void record(const std::string& call) { calls->push_back(call); }
    std::string make_id(const char* kind) { return kind + std::to_string(next_id++); }
};

namespace {

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format.
std::string text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string text(const char* format, ...)
{
    // Longer results are cut to 511 characters, since vsnprintf counts the closing null in the
    // size.
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

const char* pool_name(Pool pool)
{
    return pool == pool_default ? "DEFAULT" : "MANAGED";
}

const char* primitive_name(PrimitiveType type)
{
    return type == primitive_point_list ? "POINTLIST" : "TRIANGLELIST";
}

// Every recorded object: an id in the lines, a count while it lives in the
// default pool, and a line when it goes.
class Recorded {
public:
    // id_ is made through the member state_, as the parameter has been moved from by then. This
    // relies on state_ being declared before id_, because members are initialised in declaration
    // order.
    Recorded(std::shared_ptr<RecordingState> state, const char* kind, Pool pool)
        : state_(std::move(state)), id_(state_->make_id(kind)), pool_(pool)
    {
        if (pool_ == pool_default)
            ++state_->default_pool_objects;
    }
    // Runs when the last shared_ptr goes, whether the caller's or a binding's. state_ is still
    // held during the body, so the line can be written even if this object was the state's last
    // owner.
    virtual ~Recorded()
    {
        if (pool_ == pool_default)
            --state_->default_pool_objects;
        state_->record("Release(" + id_ + ")");
    }
    const std::string& id() const { return id_; }

protected:
    std::shared_ptr<RecordingState> state_;
    std::string id_;
    Pool pool_;
};

// Resource and Recorded are separate bases of the same object, so this needs a dynamic_cast across
// them. A null pointer casts to null and reads as NULL in the line.
std::string id_of(const Resource* resource)
{
    const auto* recorded = dynamic_cast<const Recorded*>(resource);
    return recorded != nullptr ? recorded->id() : "NULL";
}

// One body for vertex and index buffers, which differ only in the interface they implement;
// bytes_of tells them apart by that type.
template <class Interface>
class RecordingBuffer : public Recorded, public Interface {
public:
    RecordingBuffer(std::shared_ptr<RecordingState> state, const char* kind, std::uint32_t length, Pool pool)
        : Recorded(std::move(state), kind, pool), bytes_(length)
    {
    }
    HResult lock(std::uint32_t offset, std::uint32_t size, void*& data, std::uint32_t flags) override
    {
        state_->record(text("Lock(%s, %u, %u, %u)", id_.c_str(), offset, size, flags));
        // Subtracting avoids the wrap that offset + size could have in 32 bits. With 100 bytes,
        // offset 90 and size 20 fail because 20 > 10; offset 100 and size 0 pass. On failure data
        // is left as it was, though the call is already recorded.
        if (offset > bytes_.size() || size > bytes_.size() - offset)
            return invalid_call;
        // bytes_ is never resized after construction, so the pointer holds for as long as the
        // buffer lives.
        data = bytes_.data() + offset;
        return ok;
    }
    HResult unlock() override
    {
        state_->record("Unlock(" + id_ + ")");
        return ok;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Either owns its pixels (render targets, back buffer, depth) or shows one level of a texture;
// shown_ tells which.
class RecordingSurface : public Recorded, public Surface {
public:
    RecordingSurface(std::shared_ptr<RecordingState> state, const char* kind, std::uint32_t width,
                     std::uint32_t height, Pool pool)
        : Recorded(std::move(state), kind, pool), memory_(width, height, format_a8r8g8b8)
    {
    }
    // memory is borrowed from the texture and not kept alive by this surface, so the pixels may be
    // locked only while the texture lives. Marked managed so that a view does not add to the
    // default-pool count; the texture itself counts if it belongs there.
    RecordingSurface(std::shared_ptr<RecordingState> state, const char* kind, LevelMemory* memory)
        : Recorded(std::move(state), kind, pool_managed), shown_(memory)
    {
    }
    HResult lock_rect(LockedRect& locked, std::uint32_t flags) override
    {
        state_->record(text("LockRect(%s, %u)", id_.c_str(), flags));
        // A view hands out the texture's own bytes, so writes through the surface land in the
        // level that filter and the texture's lock_rect read.
        LevelMemory& memory = shown_ != nullptr ? *shown_ : memory_;
        locked.pitch = memory.pitch;
        locked.bits = memory.bytes.data();
        return ok;
    }
    HResult unlock_rect() override
    {
        state_->record("UnlockRect(" + id_ + ")");
        return ok;
    }

private:
    LevelMemory memory_;
    LevelMemory* shown_ = nullptr;
};

// A texture with memory for each level. The vector is filled in the constructor and never grows,
// which keeps the level pointers given to surfaces valid.
class RecordingTexture : public Recorded, public Texture {
public:
    RecordingTexture(std::shared_ptr<RecordingState> state, std::uint32_t width, std::uint32_t height,
                     std::uint32_t levels, Format format, Pool pool, bool render_target)
        : Recorded(std::move(state), "tex", pool), format_(format), render_target_(render_target)
    {
        // An 8 x 2 texture with four levels gets 8 x 2, 4 x 1, 2 x 1 and 1 x 1, as level_size
        // stops at 1.
        for (std::uint32_t level = 0; level < levels; ++level)
            memory_.emplace_back(level_size(width, level), level_size(height, level), format);
    }
    std::uint32_t get_level_count() const override { return static_cast<std::uint32_t>(memory_.size()); }
    HResult lock_rect(std::uint32_t level, LockedRect& locked, std::uint32_t flags) override
    {
        state_->record(text("LockRect(%s, %u, %u)", id_.c_str(), level, flags));
        // Render targets refuse a direct lock at any level, and locked is not written.
        if (level >= memory_.size() || render_target_)
            return invalid_call;
        locked.pitch = memory_[level].pitch;
        locked.bits = memory_[level].bytes.data();
        return ok;
    }
    HResult unlock_rect(std::uint32_t level) override
    {
        state_->record(text("UnlockRect(%s, %u)", id_.c_str(), level));
        return level < memory_.size() ? ok : invalid_call;
    }
    std::shared_ptr<Surface> get_surface_level(std::uint32_t level) override
    {
        state_->record(text("GetSurfaceLevel(%s, %u)", id_.c_str(), level));
        if (level >= memory_.size())
            return nullptr;
        // Each call makes a new surface with a new id, even for the same level, and so a Release
        // line of its own later.
        return std::make_shared<RecordingSurface>(state_, "level", &memory_[level]);
    }
    // Rebuilds the levels below source, leaving source and those above it alone.
    void filter(std::uint32_t source)
    {
        // The order must be ascending, since each level is made from the one just written: with
        // three levels and source 0, level 1 comes from 0, then level 2 from 1. If source is the
        // last level nothing changes.
        for (std::uint32_t level = source + 1; level < memory_.size(); ++level)
            box_filter(format_, memory_[level - 1], memory_[level]);
    }

private:
    Format format_;
    bool render_target_;
    std::vector<LevelMemory> memory_;
};

// Six faces of square levels in one vector, all levels of face 0 first, then those of face 1, and
// so on. It is managed whatever pool was asked for, so it never holds up a reset.
class RecordingCubeTexture : public Recorded, public CubeTexture {
public:
    RecordingCubeTexture(std::shared_ptr<RecordingState> state, std::uint32_t edge, std::uint32_t levels,
                         Format format)
        : Recorded(std::move(state), "cube", pool_managed), levels_(levels)
    {
        for (int face = 0; face < 6; ++face) {
            for (std::uint32_t level = 0; level < levels; ++level)
                memory_.emplace_back(level_size(edge, level), level_size(edge, level), format);
        }
    }
    std::uint32_t get_level_count() const override { return levels_; }
    std::shared_ptr<Surface> get_cube_map_surface(int face, std::uint32_t level) override
    {
        state_->record(text("GetCubeMapSurface(%s, %d, %u)", id_.c_str(), face, level));
        if (face < 0 || face >= 6 || level >= levels_)
            return nullptr;
        // With four levels to a face, face 2 level 1 is entry 2 * 4 + 1 = 9. The layout must match
        // the constructor's loops.
        return std::make_shared<RecordingSurface>(state_, "face",
                                                  &memory_[static_cast<std::size_t>(face) * levels_ + level]);
    }

private:
    std::uint32_t levels_;
    std::vector<LevelMemory> memory_;
};

// A constant and the name it is written as; name_of searches arrays of these.
struct Names {
    int value;
    const char* name;
};

// Entries may stand in any order. A state without one is still recorded, by its number, so adding
// an entry changes the text of its lines.
const Names render_states[] = {
    {rs_z_enable, "ZENABLE"},
    {rs_z_write_enable, "ZWRITEENABLE"},
    {rs_alpha_test_enable, "ALPHATESTENABLE"},
    {rs_src_blend, "SRCBLEND"},
    {rs_dest_blend, "DESTBLEND"},
    {rs_cull_mode, "CULLMODE"},
    {rs_z_func, "ZFUNC"},
    {rs_alpha_ref, "ALPHAREF"},
    {rs_alpha_func, "ALPHAFUNC"},
    {rs_dither_enable, "DITHERENABLE"},
    {rs_alpha_blend_enable, "ALPHABLENDENABLE"},
    {rs_specular_enable, "SPECULARENABLE"},
    {rs_stencil_enable, "STENCILENABLE"},
    {rs_texture_factor, "TEXTUREFACTOR"},
    {rs_lighting, "LIGHTING"},
    {rs_ambient, "AMBIENT"},
    {rs_normalize_normals, "NORMALIZENORMALS"},
    {rs_point_sprite_enable, "POINTSPRITEENABLE"},
};

const Names sampler_states[] = {
    {ss_address_u, "ADDRESSU"},   {ss_address_v, "ADDRESSV"},   {ss_address_w, "ADDRESSW"},
    {ss_mag_filter, "MAGFILTER"}, {ss_min_filter, "MINFILTER"}, {ss_mip_filter, "MIPFILTER"},
};

const Names stage_states[] = {
    {tss_color_op, "COLOROP"},
    {tss_color_arg1, "COLORARG1"},
    {tss_color_arg2, "COLORARG2"},
    {tss_alpha_op, "ALPHAOP"},
    {tss_alpha_arg1, "ALPHAARG1"},
    {tss_alpha_arg2, "ALPHAARG2"},
    {tss_tex_coord_index, "TEXCOORDINDEX"},
    {tss_texture_transform_flags, "TEXTURETRANSFORMFLAGS"},
    {tss_color_arg0, "COLORARG0"},
    {tss_constant, "CONSTANT"},
};

// Serves colour, depth and index formats alike; these names keep the D3DFMT_ prefix, where the
// state tables use bare names.
const Names formats[] = {
    {format_a2b10g10r10, "D3DFMT_A2B10G10R10"},
    {format_a8r8g8b8, "D3DFMT_A8R8G8B8"},
    {format_x8r8g8b8, "D3DFMT_X8R8G8B8"},
    {format_r8g8b8, "D3DFMT_R8G8B8"},
    {format_a1r5g5b5, "D3DFMT_A1R5G5B5"},
    {format_x1r5g5b5, "D3DFMT_X1R5G5B5"},
    {format_r5g6b5, "D3DFMT_R5G6B5"},
    {format_a4r4g4b4, "D3DFMT_A4R4G4B4"},
    {format_d24s8, "D3DFMT_D24S8"},
    {format_d32, "D3DFMT_D32"},
    {format_d24x8, "D3DFMT_D24X8"},
    {format_d16, "D3DFMT_D16"},
    {format_d24x4s4, "D3DFMT_D24X4S4"},
    {format_d16_lockable, "D3DFMT_D16_LOCKABLE"},
    {format_d15s1, "D3DFMT_D15S1"},
    {format_index16, "D3DFMT_INDEX16"},
    {format_index32, "D3DFMT_INDEX32"},
};

// Takes the array by reference so that its length is deduced. The first match wins, and a value
// without an entry comes back as decimal digits.
template <std::size_t n>
std::string name_of(const Names (&names)[n], int value)
{
    for (const Names& entry : names) {
        if (entry.value == value)
            return entry.name;
    }
    return std::to_string(value);
}

// Numbers as "%g" writes them, apart by spaces; to_chars spares the
// formatting of printf, which dominated recording a frame's matrices.
std::string numbers(const float* values, int count)
{
    std::string result;
    char buffer[32];
    for (int i = 0; i < count; ++i) {
        if (i != 0)
            result += ' ';
        // Six significant digits in general form match plain "%g": 0.5 gives 0.5 and 1000000 gives
        // 1e+06. The longest float takes far less than 32 characters.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(values[i]),
                                           std::chars_format::general, 6);
        // to_chars writes no closing null, so the end comes from written.ptr.
        result.append(buffer, written.ptr);
    }
    return result;
}

// Red, green, blue, alpha: opaque red reads "1 0 0 1".
std::string colour(const ColorValue& c)
{
    const float values[4] = {c.r, c.g, c.b, c.a};
    return numbers(values, 4);
}

std::string matrix(const Matrix& m)
{
    return numbers(m.m, 16);
}

std::string transform_name(TransformState state)
{
    switch (state) {
    case transform_view:
        return "VIEW";
    case transform_projection:
        return "PROJECTION";
    case transform_world:
        return "WORLD";
    default:
        // Numbered from transform_texture0, which gives TEXTURE0; the next value gives TEXTURE1.
        return "TEXTURE" + std::to_string(state - transform_texture0);
    }
}

} // namespace

std::string render_state_name(RenderState state)
{
    return name_of(render_states, state);
}

std::string format_name(Format format)
{
    return name_of(formats, format);
}

// The runtime

RecordingRuntime::RecordingRuntime(RecordingScript script)
    : script_(std::move(script)), calls_(std::make_shared<std::vector<std::string>>())
{
}

int RecordingRuntime::get_adapter_count()
{
    return static_cast<int>(script_.adapters.size());
}

HResult RecordingRuntime::get_device_caps(int adapter, Caps& caps)
{
    // The range is tested first, so a bad adapter never indexes the script. caps stays untouched
    // on either failure.
    if (adapter < 0 || adapter >= get_adapter_count() || script_.adapters[adapter].caps_fail)
        return invalid_call;
    caps = script_.adapters[adapter].caps;
    return ok;
}

HResult RecordingRuntime::get_adapter_description(int adapter, std::string& description)
{
    if (adapter < 0 || adapter >= get_adapter_count() || script_.adapters[adapter].description_fails)
        return invalid_call;
    description = script_.adapters[adapter].description;
    return ok;
}

HResult RecordingRuntime::get_adapter_display_mode(int adapter, DisplayMode& mode)
{
    if (adapter < 0 || adapter >= get_adapter_count())
        return invalid_call;
    // Only the format is scripted; the other fields are left at their defaults.
    mode = {};
    mode.format = script_.adapters[adapter].display_format;
    return ok;
}

// The format is ignored: an adapter lists the same modes for all of them. A bad adapter has 0
// modes.
int RecordingRuntime::get_adapter_mode_count(int adapter, Format)
{
    if (adapter < 0 || adapter >= get_adapter_count())
        return 0;
    return static_cast<int>(script_.adapters[adapter].modes.size());
}

HResult RecordingRuntime::enum_adapter_modes(int adapter, Format format, int index, DisplayMode& mode)
{
    // This also covers a bad adapter, whose mode count of 0 rejects every index.
    if (index < 0 || index >= get_adapter_mode_count(adapter, format))
        return invalid_call;
    mode = script_.adapters[adapter].modes[static_cast<std::size_t>(index)];
    return ok;
}

HResult RecordingRuntime::check_device_type(int, Format display, Format back_buffer, bool)
{
    // The display and back buffer formats must be listed as a pair; the adapter and the flag play
    // no part.
    return script_.device_types.count({display, back_buffer}) ? ok : not_available;
}

HResult RecordingRuntime::check_device_format(int, Format, std::uint32_t usage, ResourceType type, Format format)
{
    // Only plain textures can be render targets here; a cube texture with that usage is refused
    // whatever its format.
    if (usage & usage_render_target)
        return type == resource_texture && script_.render_target_formats.count(format) ? ok : not_available;
    const std::set<Format>& formats = type == resource_cube_texture ? script_.cube_texture_formats
                                                                     : script_.texture_formats;
    return formats.count(format) ? ok : not_available;
}

HResult RecordingRuntime::check_depth_stencil_match(int, Format, Format, Format depth)
{
    return script_.depth_formats.count(depth) ? ok : not_available;
}

HResult RecordingRuntime::check_device_multi_sample_type(int, Format, bool, std::int32_t samples)
{
    // 0 samples is accepted without being listed.
    return samples == 0 || script_.multi_samples.count(samples) ? ok : not_available;
}

std::unique_ptr<Device> RecordingRuntime::create_device(int adapter, WindowHandle, std::uint32_t flags,
                                                        PresentParameters& present)
{
    // Written before the script can refuse, so failed attempts show in the list too.
    calls_->push_back(text("CreateDevice(%d, 0x%x, %s, %s, %d)", adapter, flags,
                           format_name(present.back_buffer_format).c_str(),
                           format_name(present.auto_depth_stencil_format).c_str(), present.multi_sample_type));
    // Matches the whole flags value, not single bits, so one combination can fail while the next
    // one tried succeeds.
    if (script_.failing_create_flags.count(flags))
        return nullptr;
    auto device = std::make_unique<RecordingDevice>(calls_, script_);
    // A plain pointer to the newest device; the caller owns the device through the returned
    // unique_ptr.
    device_ = device.get();
    return device;
}

RecordingModule::RecordingModule(bool has_entry_point, std::unique_ptr<RecordingRuntime> runtime)
    : has_entry_point_(has_entry_point), runtime_(std::move(runtime))
{
}

std::unique_ptr<Runtime> RecordingModule::create(int)
{
    // Gives the runtime away, so a second call returns null.
    return std::move(runtime_);
}

// The device

RecordingDevice::RecordingDevice(std::shared_ptr<std::vector<std::string>> calls, const RecordingScript& script)
    : calls_(calls), script_(script), state_(std::make_shared<RecordingState>())
{
    // Moved only after calls_ took its copy above. The runtime, the device and the state thus
    // append to the same list.
    state_->calls = std::move(calls);
}

namespace {

// Reached by every method that reads or changes a binding. The own surfaces are made here, not
// with the state, because they need a shared_ptr to it.
Bindings& bindings_of(const std::shared_ptr<RecordingState>& state)
{
    Bindings& bindings = state->bindings;
    if (bindings.back_buffer == nullptr) {
        // Managed so as not to be counted: these two live as long as the device, and in the
        // default pool they would make every reset fail.
        bindings.back_buffer = std::make_shared<RecordingSurface>(state, "backbuffer", 1, 1, pool_managed);
        bindings.depth = std::make_shared<RecordingSurface>(state, "depth", 1, 1, pool_managed);
        bindings.render_target = bindings.back_buffer;
        bindings.depth_stencil = bindings.depth;
    }
    return bindings;
}

// Letting go here may destroy objects the caller has already dropped, which writes their Release
// lines and lowers the default-pool count.
void unbind(Bindings& bindings)
{
    bindings.textures = {};
    bindings.stream.reset();
    bindings.indices.reset();
    bindings.render_target = bindings.back_buffer;
    bindings.depth_stencil = bindings.depth;
}

} // namespace

// Breaks the ring in which the state owns the bindings and the bound objects own the state.
// Without it neither would be freed and their Release lines would be missing.
RecordingDevice::~RecordingDevice()
{
    // The surfaces it holds hold the state.
    state_->bindings = {};
}

void RecordingDevice::record(const std::string& call)
{
    state_->record(call);
}

HResult RecordingDevice::test_cooperative_level()
{
    record("TestCooperativeLevel");
    // device_lost is reported once after lose_device; later calls answer device_not_reset until
    // reset succeeds.
    switch (state_->lost) {
    case RecordingState::Lost::lost:
        state_->lost = RecordingState::Lost::not_reset;
        return device_lost;
    case RecordingState::Lost::not_reset:
        return device_not_reset;
    default:
        return ok;
    }
}

HResult RecordingDevice::reset(PresentParameters& present)
{
    record(text("Reset(%u, %u, %u)", present.back_buffer_count, present.back_buffer_width,
                present.back_buffer_height));
    // Must come before the count is tested. A default-pool texture held only by stage 0 is
    // released here, the count falls from 1 to 0 and the reset succeeds; one the caller still
    // holds makes it fail. The bindings are cleared even when the reset then fails.
    unbind(bindings_of(state_));
    if (script_.reset_fails || state_->default_pool_objects > 0)
        return invalid_call;
    state_->lost = RecordingState::Lost::no;
    return ok;
}

HResult RecordingDevice::begin_scene()
{
    record("BeginScene");
    return script_.begin_scene_fails ? invalid_call : ok;
}

HResult RecordingDevice::end_scene()
{
    record("EndScene");
    return ok;
}

HResult RecordingDevice::present()
{
    record("Present");
    // The scripted failure leaves the lost state alone; only lose_device starts that sequence.
    return script_.present_fails ? device_lost : ok;
}

std::uint32_t RecordingDevice::get_available_texture_mem()
{
    record("GetAvailableTextureMem");
    return script_.texture_memory;
}

std::shared_ptr<Surface> RecordingDevice::get_render_target(int index)
{
    record(text("GetRenderTarget(%d)", index));
    // Before any set_render_target this is the back buffer. Other indices have no target and give
    // null.
    return index == 0 ? bindings_of(state_).render_target : nullptr;
}

std::shared_ptr<Surface> RecordingDevice::get_depth_stencil_surface()
{
    record("GetDepthStencilSurface");
    return bindings_of(state_).depth_stencil;
}

HResult RecordingDevice::set_render_target(int index, const std::shared_ptr<Surface>& surface)
{
    record(text("SetRenderTarget(%d, %s)", index, id_of(surface.get()).c_str()));
    // A refused call leaves the current target in place. Unlike the depth surface, target 0 cannot
    // be set to null.
    if (index != 0 || surface == nullptr)
        return invalid_call;
    bindings_of(state_).render_target = surface;
    return ok;
}

HResult RecordingDevice::set_depth_stencil_surface(const std::shared_ptr<Surface>& surface)
{
    record("SetDepthStencilSurface(" + id_of(surface.get()) + ")");
    // Null is accepted and means no depth surface, until a new one is set or reset restores the
    // device's own.
    bindings_of(state_).depth_stencil = surface;
    return ok;
}

std::shared_ptr<Surface> RecordingDevice::create_render_target(std::uint32_t width, std::uint32_t height,
                                                               Format format, std::int32_t multi_sample,
                                                               std::uint32_t quality, bool lockable)
{
    record(text("CreateRenderTarget(%u, %u, %s, %d, %u, %d)", width, height, format_name(format).c_str(),
                multi_sample, quality, lockable ? 1 : 0));
    if (width == 0 || height == 0)
        return nullptr;
    // Placed in the default pool, so the caller must drop it before reset can succeed. Format,
    // sampling and lockable appear only in the line.
    return std::make_shared<RecordingSurface>(state_, "rt", width, height, pool_default);
}

HResult RecordingDevice::clear(std::uint32_t flags, std::uint32_t color, float z, std::uint32_t stencil)
{
    // The colour is padded to eight hex digits, so opaque black reads 0xff000000.
    record(text("Clear(%u, 0x%08x, %g, %u)", flags, color, z, stencil));
    return ok;
}

HResult RecordingDevice::set_viewport(const Viewport& viewport)
{
    record(text("SetViewport(%u, %u, %u, %u, %g, %g)", viewport.x, viewport.y, viewport.width, viewport.height,
                viewport.min_z, viewport.max_z));
    return ok;
}

HResult RecordingDevice::set_transform(TransformState state, const Matrix& m)
{
    // Joined as strings rather than through text, so the sixteen numbers are not bound by its
    // buffer.
    record("SetTransform(" + transform_name(state) + ", " + matrix(m) + ")");
    return ok;
}

HResult RecordingDevice::set_render_state(RenderState state, std::uint32_t value)
{
    record(text("SetRenderState(%s, %u)", render_state_name(state).c_str(), value));
    return ok;
}

HResult RecordingDevice::set_sampler_state(std::uint32_t sampler, SamplerState state, std::uint32_t value)
{
    record(text("SetSamplerState(%u, %s, %u)", sampler, name_of(sampler_states, state).c_str(), value));
    return ok;
}

HResult RecordingDevice::set_texture_stage_state(std::uint32_t stage, TextureStageState state, std::uint32_t value)
{
    record(text("SetTextureStageState(%u, %s, %u)", stage, name_of(stage_states, state).c_str(), value));
    return ok;
}

HResult RecordingDevice::set_texture(std::uint32_t stage, const std::shared_ptr<BaseTexture>& texture)
{
    record(text("SetTexture(%u, %s)", stage, id_of(texture.get()).c_str()));
    // textures has eight slots, so this check guards the index below.
    if (stage >= 8)
        return invalid_call;
    // The stage now shares ownership. If the caller has dropped the texture it replaces, that
    // one's Release line follows this SetTexture line.
    bindings_of(state_).textures[stage] = texture;
    return ok;
}

HResult RecordingDevice::set_material(const Material& material)
{
    // Four colours in the order diffuse, ambient, specular, emissive, then the power.
    record("SetMaterial(" + colour(material.diffuse) + ", " + colour(material.ambient) + ", " +
           colour(material.specular) + ", " + colour(material.emissive) + text(", %g)", material.power));
    return ok;
}

HResult RecordingDevice::set_light(std::uint32_t index, const Light& light)
{
    // Only the fields the kind of light uses are written, such as "SetLight(0, DIRECTIONAL, 1 1 1
    // 1, 0 -1 0)". Any other type is recorded as POINT, with position, the three attenuations and
    // range.
    if (light.type == light_directional)
        record(text("SetLight(%u, DIRECTIONAL, ", index) + colour(light.diffuse) +
               text(", %g %g %g)", light.direction.x, light.direction.y, light.direction.z));
    else
        record(text("SetLight(%u, POINT, ", index) + colour(light.diffuse) +
               text(", %g %g %g, %g %g %g, %g)", light.position.x, light.position.y, light.position.z,
                    light.attenuation0, light.attenuation1, light.attenuation2, light.range));
    return ok;
}

HResult RecordingDevice::light_enable(std::uint32_t index, bool enable)
{
    record(text("LightEnable(%u, %d)", index, enable ? 1 : 0));
    return ok;
}

HResult RecordingDevice::set_fvf(std::uint32_t fvf)
{
    record(text("SetFVF(0x%x)", fvf));
    return ok;
}

HResult RecordingDevice::set_stream_source(std::uint32_t stream, const std::shared_ptr<VertexBuffer>& buffer,
                                           std::uint32_t offset, std::uint32_t stride)
{
    record(text("SetStreamSource(%u, %s, %u, %u)", stream, id_of(buffer.get()).c_str(), offset, stride));
    if (stream == 0)
        bindings_of(state_).stream = buffer;
    return ok;
}

HResult RecordingDevice::set_indices(const std::shared_ptr<IndexBuffer>& buffer)
{
    record("SetIndices(" + id_of(buffer.get()) + ")");
    bindings_of(state_).indices = buffer;
    return ok;
}

HResult RecordingDevice::draw_primitive(PrimitiveType type, std::uint32_t start_vertex, std::uint32_t count)
{
    record(text("DrawPrimitive(%s, %u, %u)", primitive_name(type), start_vertex, count));
    return ok;
}

HResult RecordingDevice::draw_indexed_primitive(PrimitiveType type, std::int32_t base_vertex,
                                                std::uint32_t min_index, std::uint32_t vertex_count,
                                                std::uint32_t start_index, std::uint32_t primitive_count)
{
    record(text("DrawIndexedPrimitive(%s, %d, %u, %u, %u, %u)", primitive_name(type), base_vertex, min_index,
                vertex_count, start_index, primitive_count));
    return ok;
}

HResult RecordingDevice::draw_primitive_up(PrimitiveType type, std::uint32_t primitive_count, const void*,
                                           std::uint32_t stride)
{
    record(text("DrawPrimitiveUP(%s, %u, %u)", primitive_name(type), primitive_count, stride));
    // Direct3D 9 leaves stream 0 unset after this call, so the buffer must be set again before the
    // next draw from it. The vertices passed in are neither read nor recorded.
    bindings_of(state_).stream.reset();
    return ok;
}

std::shared_ptr<VertexBuffer> RecordingDevice::create_vertex_buffer(std::uint32_t length, std::uint32_t usage,
                                                                    std::uint32_t fvf, Pool pool)
{
    record(text("CreateVertexBuffer(%u, 0x%x, 0x%x, %s)", length, usage, fvf, pool_name(pool)));
    if (length == 0)
        return nullptr;
    return std::make_shared<RecordingBuffer<VertexBuffer>>(state_, "vb", length, pool);
}

std::shared_ptr<IndexBuffer> RecordingDevice::create_index_buffer(std::uint32_t length, std::uint32_t usage,
                                                                  Format format, Pool pool)
{
    record(text("CreateIndexBuffer(%u, 0x%x, %s, %s)", length, usage, format_name(format).c_str(),
                pool_name(pool)));
    // Only the two index formats can make an index buffer; a zero length fails as it does for
    // vertices.
    if (length == 0 || (format != format_index16 && format != format_index32))
        return nullptr;
    return std::make_shared<RecordingBuffer<IndexBuffer>>(state_, "ib", length, pool);
}

std::shared_ptr<Texture> RecordingDevice::create_texture(std::uint32_t width, std::uint32_t height,
                                                         std::uint32_t levels, std::uint32_t usage, Format format,
                                                         Pool pool)
{
    record(text("CreateTexture(%u, %u, %u, 0x%x, %s, %s)", width, height, levels, usage,
                format_name(format).c_str(), pool_name(pool)));
    const std::uint32_t chain = full_chain_levels(width, height);
    // An 8 x 2 texture has a full chain of 4 levels, so asking for 5 fails, while 0 asks for all
    // 4. A format with no bytes per pixel has no memory layout here and is refused.
    if (script_.textures_fail || width == 0 || height == 0 || bytes_per_pixel(format) == 0 || levels > chain)
        return nullptr;
    return std::make_shared<RecordingTexture>(state_, width, height, levels == 0 ? chain : levels, format, pool,
                                              (usage & usage_render_target) != 0);
}

std::shared_ptr<CubeTexture> RecordingDevice::create_cube_texture(std::uint32_t edge, std::uint32_t levels,
                                                                  std::uint32_t usage, Format format, Pool pool)
{
    record(text("CreateCubeTexture(%u, %u, 0x%x, %s, %s)", edge, levels, usage, format_name(format).c_str(),
                pool_name(pool)));
    const bool automatic = (usage & usage_auto_gen_mipmap) != 0;
    // The script can turn down automatic mipmaps, or limit the level counts; an empty set accepts
    // any count, and automatic mipmaps skip that test. The count is compared as asked, before 0
    // becomes a full chain, so a set holding only 1 refuses 0.
    if (script_.textures_fail || edge == 0 || bytes_per_pixel(format) == 0 ||
        (automatic && !script_.cube_auto_mipmaps_accepted) ||
        (!automatic && !script_.cube_levels_accepted.empty() && !script_.cube_levels_accepted.count(levels)))
        return nullptr;
    return std::make_shared<RecordingCubeTexture>(state_, edge, levels == 0 ? full_chain_levels(edge, edge) : levels,
                                                  format);
}

HResult RecordingDevice::filter_texture(const std::shared_ptr<BaseTexture>& texture, std::uint32_t source_level)
{
    record(text("D3DXFilterTexture(%s, %u)", id_of(texture.get()).c_str(), source_level));
    // Only plain textures have their levels rebuilt. For a cube texture or null the call is
    // recorded, succeeds and changes no pixels.
    if (auto* plain = dynamic_cast<RecordingTexture*>(texture.get()))
        plain->filter(source_level);
    return ok;
}

// Adds no line to the list; its effect shows at the next test_cooperative_level.
void RecordingDevice::lose_device()
{
    state_->lost = RecordingState::Lost::lost;
}

int RecordingDevice::default_pool_objects() const
{
    // Counts living objects, including those kept alive only by a binding.
    return state_->default_pool_objects;
}

// stage must be 0 to 7. The reference points into the live bindings, so a later set_texture or
// reset changes what it shows. Though const, a first use can make the device's own surfaces and
// take two ids.
const std::shared_ptr<BaseTexture>& RecordingDevice::texture(int stage) const
{
    return bindings_of(state_).textures[static_cast<std::size_t>(stage)];
}

// Null before a buffer is set on stream 0, and again after draw_primitive_up or reset.
const std::shared_ptr<VertexBuffer>& RecordingDevice::stream() const
{
    return bindings_of(state_).stream;
}

// Returns a copy, so later locks do not alter it. Resources other than the two buffer kinds give
// an empty vector.
std::vector<std::uint8_t> RecordingDevice::bytes_of(const Resource& buffer)
{
    if (const auto* vertices = dynamic_cast<const RecordingBuffer<VertexBuffer>*>(&buffer))
        return vertices->bytes();
    if (const auto* indices = dynamic_cast<const RecordingBuffer<IndexBuffer>*>(&buffer))
        return indices->bytes();
    return {};
}

} // namespace norv::platform::d3d9
