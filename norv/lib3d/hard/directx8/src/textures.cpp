/*
 * Creates and fills Direct3D textures, cube textures and render-to-texture surfaces for one
 * device. Pixels reach a texture by lock, a write by the caller, then unlock, which finishes the
 * level and sets loaded_; bind then puts the texture on a stage. Objects with device memory sit in
 * the device's resource list, and release drops that memory while the object itself lives on.
 * Plain and cube textures are made in their constructors and throw Gluck when that fails, whereas
 * a render target makes its texture in start_scene and makes it again after a release.
 */
#include "norv/lib3d/hard/directx8/textures.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/directx8/hardware.h"

namespace norv::lib3d::hard::directx8 {
namespace {

const char* const texture_where = "norv::lib3d::hard::directx8::Texture::Texture";
const char* const cube_where = "norv::lib3d::hard::directx8::TextureCubic::TextureCubic";

// Turns a kind from 0 to 8 into the format the current mode chose for it. The range check comes
// before the table lookup, and where names the constructor in the Gluck text.
d3d::Format device_format(const Hardware& hardware, int kind, bool cube, const char* where)
{
    if (kind < 0 || kind > 8)
        throw Gluck(where, "create_internal_texture() failed");
    const auto& formats = cube ? hardware.get_mode().cube_texture_formats : hardware.get_mode().texture_formats;
    return formats[static_cast<std::size_t>(kind)];
}

// The pixel-format kind the device format stores; a format the device has
// not chosen yet (no mode) keeps the kind asked for.
int stored_kind(d3d::Format format, int kind)
{
    return format == d3d::format_unknown ? kind : Hardware::remap_pictureformat(format);
}

// Once per size: the same picture made again and again would fill the log.
void warn_if_not_power_of_two(const TextureBase& texture)
{
    // The picture's own size is compared with its power-of-two size, so 128 x 64 returns early and
    // 100 x 64 goes on to the warning.
    const int width = static_cast<int>(texture.get_width());
    const int height = static_cast<int>(texture.get_height());
    if (texture.get_width_pow2() == width && texture.get_height_pow2() == height)
        return;
    static std::mutex lock;
    static std::set<std::pair<int, int>> warned;
    const std::lock_guard guard(lock);
    if (warned.emplace(width, height).second)
        logs::log() << "WARNING: used non power-of-two texture!\n";
}

// Halves a size shift times but never goes below 1, as in a mipmap chain: 8 shifted by 5 gives 1.
// Shifts of 31 or more are caught first because shifting an int by its full width is undefined.
int shifted(int size, int shift)
{
    return std::max(1, shift >= 31 ? 0 : size >> shift);
}

d3d::Matrix scale(float u, float v)
{
    d3d::Matrix matrix;
    matrix.m[0] = u;
    matrix.m[5] = v;
    matrix.m[10] = 1;
    matrix.m[15] = 1;
    return matrix;
}

} // namespace

// Textures

Texture::Texture(Hardware& hardware, int level_count, int kind, int width, int height)
    : hard::Texture(level_count, stored_kind(device_format(hardware, kind, false, texture_where), kind), width,
                    height),
      DeviceResource(hardware.get_resources()),
      hardware_(hardware),
      device_format_(device_format(hardware, kind, false, texture_where))
{
    // Both base arguments have already run device_format, so a kind out of range throws before
    // this object joins the resource list.
    warn_if_not_power_of_two(*this);
    const int larger = std::max(get_width_pow2(), get_height_pow2());
    const int limit = hardware_.get_max_texture_size();
    // Leaves out the top levels of a picture larger than the device takes. A side of 4096 with a
    // limit of 2048 gives 4096 / 2048 / 2 = 1, so device level 0 is the picture's level 1, 2048
    // wide. An unknown limit of 0 skips nothing.
    if (limit > 0 && larger > limit)
        skip_levels_ = larger / limit / 2;
    d3d::Device* device = hardware_.get_device();
    // With no device or an empty size the pointer stays null and the throw below reports it. The
    // level argument 0 asks Direct3D for the full mipmap chain.
    if (device != nullptr && get_width_pow2() > 0 && get_height_pow2() > 0)
        texture_ = device->create_texture(static_cast<std::uint32_t>(shifted(get_width_pow2(), skip_levels_)),
                                          static_cast<std::uint32_t>(shifted(get_height_pow2(), skip_levels_)), 0,
                                          0, device_format_, d3d::pool_managed);
    if (texture_ == nullptr)
        throw Gluck(texture_where, "create_internal_texture() failed");
    // Callers count levels from the full picture, so the last one they supply is skip_levels_,
    // which is device level 0. The smaller device levels come from the filtering in unlock.
    set_level_count(skip_levels_ + 1);
}

Texture::~Texture()
{
    release();
}

// Returns null, with pitch untouched, for a level the device does not hold; callers must check
// before writing. The pointer and pitch are kept for unlock, so only one level may be locked at a
// time.
std::uint8_t* Texture::lock(int level, int& pitch)
{
    if (level < skip_levels_)
        return nullptr;
    if (!hardware_.is_operational())
        logs::log() << logs::error << "Texture is locked in non-operational state\n";
    d3d::LockedRect locked;
    if (texture_ == nullptr ||
        texture_->lock_rect(static_cast<std::uint32_t>(level - skip_levels_), locked, d3d::lock_no_sys_lock) != d3d::ok)
        throw Gluck("norv::lib3d::hard::directx8::Texture::lock", "texture->LockRect() failed");
    pitch = pitch_ = locked.pitch;
    pixels_ = static_cast<std::uint8_t*>(locked.bits);
    return pixels_;
}

void Texture::unlock(int level)
{
    if (level < skip_levels_ || texture_ == nullptr)
        return;
    // Same offset as in lock: picture level 1 with one skipped level is device level 0.
    const int device_level = level - skip_levels_;
    // Padding stays within the level locked: its real size, pixel size and
    // pitch, with the picture's size shifted as far as the level is.
    const int bytes = d3d::bytes_per_pixel(device_format_);
    // Repeats the picture's last column and row into the power-of-two margin, so filtering at the
    // edge does not blend in unset pixels. It must happen before unlock_rect, after which the
    // pointer is no longer valid.
    if (pixels_ != nullptr && bytes > 0) {
        const int level_width = shifted(get_width_pow2(), level);
        const int level_height = shifted(get_height_pow2(), level);
        // At least 1, so the copies below always have a column x - 1 and a row y - 1 to read. A
        // picture 100 wide in a 128 wide texture has at level 1 a used width of 50 out of 64, and
        // columns 50 to 63 repeat column 49.
        const int used_width = std::min(level_width, shifted(static_cast<int>(get_width()), level));
        const int used_height = std::min(level_height, shifted(static_cast<int>(get_height()), level));
        for (int y = 0; y < level_height; ++y) {
            std::uint8_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
            for (int x = used_width; x < level_width; ++x)
                std::memcpy(row + x * bytes, row + (x - 1) * bytes, static_cast<std::size_t>(bytes));
        }
        // Runs after the columns, so each copied row is already padded and the corner is filled
        // too.
        for (int y = used_height; y < level_height; ++y)
            std::memcpy(pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_,
                        pixels_ + static_cast<std::ptrdiff_t>(y - 1) * pitch_,
                        static_cast<std::size_t>(level_width) * bytes);
    }
    pixels_ = nullptr;
    texture_->unlock_rect(static_cast<std::uint32_t>(device_level));
    // Builds the smaller levels from this one, so it has to follow the unlock.
    hardware_.get_device()->filter_texture(texture_, static_cast<std::uint32_t>(device_level));
    loaded_ = true;
}

// Needs a live device. The stage matrix scales the coordinates so that 0 to 1 spans the picture
// and not the padding around it.
bool Texture::bind(int stage)
{
    d3d::Device& device = *hardware_.get_device();
    const auto s = static_cast<std::uint32_t>(stage);
    device.set_transform(static_cast<d3d::TransformState>(d3d::transform_texture0 + stage),
                         scale(get_u_scale(), get_v_scale()));
    device.set_texture_stage_state(s, d3d::tss_texture_transform_flags, d3d::ttff_count2);
    const std::uint32_t address = wrap_ ? d3d::address_wrap : d3d::address_clamp;
    // The third address is set as well, so no mode from an earlier texture remains on the stage.
    for (d3d::SamplerState state : {d3d::ss_address_u, d3d::ss_address_v, d3d::ss_address_w})
        device.set_sampler_state(s, state, address);
    device.set_texture(s, texture_);
    return true;
}

void Texture::release()
{
    loaded_ = false;
    texture_.reset();
}

// Cube textures

TextureCubic::TextureCubic(Hardware& hardware, int level_count, int kind, int width, int height)
    : hard::TextureCubic(level_count, stored_kind(device_format(hardware, kind, true, cube_where), kind), width,
                         height),
      DeviceResource(hardware.get_resources()),
      hardware_(hardware)
{
    warn_if_not_power_of_two(*this);
    if (width != height)
        throw Gluck(cube_where, "Non-square textures are unsupported");
    const d3d::Format format = device_format(hardware, kind, true, cube_where);
    d3d::Device* device = hardware_.get_device();
    const auto edge = static_cast<std::uint32_t>(width);
    // Three attempts, each made only if nothing exists yet: the levels asked for, one level with
    // mipmaps generated by the driver, then one plain level. A level_count of 1 starts at the
    // second.
    if (device != nullptr) {
        if (level_count != 1)
            texture_ = device->create_cube_texture(edge, static_cast<std::uint32_t>(level_count), 0, format,
                                                   d3d::pool_managed);
        if (texture_ == nullptr)
            texture_ = device->create_cube_texture(edge, 1, d3d::usage_auto_gen_mipmap, format, d3d::pool_managed);
        if (texture_ == nullptr)
            texture_ = device->create_cube_texture(edge, 1, 0, format, d3d::pool_managed);
    }
    if (texture_ == nullptr)
        throw Gluck(cube_where, "create_internal_texture() failed");
    // Taken from the texture made, since a fallback may hold fewer levels than were asked for.
    set_level_count(static_cast<int>(texture_->get_level_count()));
}

TextureCubic::~TextureCubic()
{
    release();
}

// Unlike the plain texture, it keeps no pointer between calls; unlock fetches the surface again,
// so it needs the same level and face.
std::uint8_t* TextureCubic::lock(int level, int face, int& pitch)
{
    constexpr const char* where = "norv::lib3d::hard::directx8::TextureCubic::lock";
    std::shared_ptr<d3d::Surface> surface =
        texture_ != nullptr ? texture_->get_cube_map_surface(face, static_cast<std::uint32_t>(level)) : nullptr;
    if (surface == nullptr)
        throw Gluck(where, "texture->GetCubeMapSurface() failed");
    d3d::LockedRect locked;
    if (surface->lock_rect(locked, d3d::lock_no_sys_lock) != d3d::ok)
        throw Gluck(where, "cube_face_surface->LockRect() failed");
    pitch = locked.pitch;
    return static_cast<std::uint8_t*>(locked.bits);
}

void TextureCubic::unlock(int level, int face)
{
    std::shared_ptr<d3d::Surface> surface =
        texture_ != nullptr ? texture_->get_cube_map_surface(face, static_cast<std::uint32_t>(level)) : nullptr;
    if (surface == nullptr)
        throw Gluck("norv::lib3d::hard::directx8::TextureCubic::unlock", "texture->GetCubeMapSurface() failed");
    surface->unlock_rect();
    // Set after any face, so it does not show that all six are filled.
    loaded_ = true;
}

bool TextureCubic::bind(int stage)
{
    hardware_.get_device()->set_texture(static_cast<std::uint32_t>(stage), texture_);
    return true;
}

void TextureCubic::release()
{
    loaded_ = false;
    texture_.reset();
}

// Has no device format to map to, so the kind is passed on as given.
InertTextureCubic::InertTextureCubic(int level_count, int kind, int width, int height)
    : hard::TextureCubic(level_count, kind, width, height)
{
}

// Render targets

RenderTarget::Face::Face(RenderTarget& target, int width, int height)
    : hard::Texture(1, 0, width, height), target_(target)
{
}

// Resets the stage matrix to identity, as Texture::bind may have left a scale there. The texture
// is read from the target at each bind, so one made again by start_scene is picked up.
bool RenderTarget::Face::bind(int stage)
{
    d3d::Device& device = *target_.hardware_.get_device();
    device.set_transform(static_cast<d3d::TransformState>(d3d::transform_texture0 + stage), d3d::Matrix::identity());
    device.set_texture(static_cast<std::uint32_t>(stage), target_.texture_);
    return true;
}

RenderTarget::RenderTarget(Hardware& hardware, const Atom& name, int width, int height)
    : hard::RenderTarget(name), DeviceResource(hardware.get_resources()), hardware_(hardware),
      face_(*this, width, height)
{
}

RenderTarget::~RenderTarget()
{
    // A detached target has outlived its device, so hardware_ may be used only while still
    // attached.
    if (is_attached())
        hardware_.forget_render_target(this);
    release();
}

bool RenderTarget::start_scene(double left, double right, double top, double bottom)
{
    constexpr const char* where = "norv::lib3d::hard::directx8::RenderTarget::start_scene";
    d3d::Device* device = hardware_.get_device();
    if (device == nullptr)
        return false;
    const int width = face_.get_width_pow2();
    const int height = face_.get_height_pow2();
    // First scene, or the first after a release. Default-pool memory does not survive a device
    // reset, so the texture has to be made again here.
    if (!created_) {
        release();
        texture_ = device->create_texture(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 1,
                                          d3d::usage_render_target, d3d::format_x8r8g8b8, d3d::pool_default);
        if (texture_ == nullptr)
            throw Gluck(where, "hardware->get_device()->CreateTexture() failed");
        created_ = true;
    }
    std::shared_ptr<d3d::Surface> surface = texture_->get_surface_level(0);
    if (surface == nullptr)
        throw Gluck(where, "texture->GetSurfaceLevel() failed");
    device->set_render_target(0, surface);
    if (device->begin_scene() != d3d::ok)
        return false;
    // Maps -1..1 to pixels and flips y: at width 256, left 0 gives 256 * 1 / 2 = 128, and top 1
    // gives row 0. It follows set_render_target, which in Direct3D resets the viewport to the
    // whole surface.
    hardware_.set_viewport(static_cast<int>(width * (left + 1) / 2), static_cast<int>(width * (right + 1) / 2),
                           static_cast<int>(height * (1 - top) / 2), static_cast<int>(height * (1 - bottom) / 2));
    return true;
}

void RenderTarget::release()
{
    // Clearing the flag is what makes the next start_scene create a new texture.
    created_ = false;
    texture_.reset();
}

} // namespace norv::lib3d::hard::directx8
