/*
 * Starts Direct3D and makes one Hardware for each adapter that can be used, then takes it all down
 * again. The constructor stores the runtime module, creates the Direct3D object from it, reads
 * each adapter's capabilities into a named map, logs the map and registers the new Hardware with
 * Manager. The list, the module and the Direct3D object are shared at namespace scope, so only one
 * Creator may live at a time. Teardown runs the other way: hardware first, then the Direct3D
 * object, then the module.
 */
#include "norv/lib3d/hard/directx8/creator.h"

#include <utility>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "platform/d3d9_gl.h"

namespace norv::lib3d::hard::directx8 {
namespace {

constexpr int sdk_version = 32;

// Null outside a creator's lifetime; a live list marks a live creator.
std::vector<Hardware*>* hardwares = nullptr;
// Declared before direct3d on purpose: statics are destroyed in reverse order, so the Direct3D
// object also goes before its module at program exit.
std::unique_ptr<d3d::RuntimeModule> d3d9_module;
std::unique_ptr<d3d::Runtime> direct3d;

// Names one capability bit. The member pointer picks the word in Caps and the mask picks the bit
// within it, so the two must belong together.
struct Flag {
    // Serves as both the map key and the text in the log.
    const char* key;
    std::uint32_t d3d::Caps::*field;
    std::uint32_t bit;
};

// A key is matched as it is written, including the ":) " at the start of some of them, so code
// looking up such a capability must use the same text. Bits such as address_clamp appear twice,
// applied to different words.
const Flag flags[] = {
    {"device_caps.DevCaps.D3DDEVCAPS_HWRASTERIZATION", &d3d::Caps::dev_caps, d3d::Caps::dev_hw_rasterization},
    {"device_caps.DevCaps.D3DDEVCAPS_HWTRANSFORMANDLIGHT", &d3d::Caps::dev_caps,
     d3d::Caps::dev_hw_transform_and_light},
    {"device_caps.PrimitiveMiscCaps.D3DPMISCCAPS_MASKZ", &d3d::Caps::primitive_misc_caps, d3d::Caps::misc_mask_z},
    {"device_caps.PrimitiveMiscCaps.D3DPMISCCAPS_CULLNONE", &d3d::Caps::primitive_misc_caps,
     d3d::Caps::misc_cull_none},
    {"device_caps.PrimitiveMiscCaps.D3DPMISCCAPS_CULLCW", &d3d::Caps::primitive_misc_caps, d3d::Caps::misc_cull_cw},
    {"device_caps.PrimitiveMiscCaps.D3DPMISCCAPS_CULLCCW", &d3d::Caps::primitive_misc_caps,
     d3d::Caps::misc_cull_ccw},
    {"device_caps.PrimitiveMiscCaps.D3DPMISCCAPS_COLORWRITEENABLE", &d3d::Caps::primitive_misc_caps,
     d3d::Caps::misc_color_write_enable},
    {":) device_caps.PrimitiveMiscCaps.D3DPMISCCAPS_BLENDOP", &d3d::Caps::primitive_misc_caps,
     d3d::Caps::misc_blend_op},
    {":) device_caps.RasterCaps.D3DPRASTERCAPS_ZTEST", &d3d::Caps::raster_caps, d3d::Caps::raster_z_test},
    {"device_caps.ZCmpCaps.D3DPCMPCAPS_ALWAYS", &d3d::Caps::z_cmp_caps, d3d::Caps::cmp_always},
    {"device_caps.ZCmpCaps.D3DPCMPCAPS_LESS", &d3d::Caps::z_cmp_caps, d3d::Caps::cmp_less},
    {"device_caps.ZCmpCaps.D3DPCMPCAPS_LESSEQUAL", &d3d::Caps::z_cmp_caps, d3d::Caps::cmp_less_equal},
    {"device_caps.SrcBlendCaps.D3DPBLENDCAPS_ONE", &d3d::Caps::src_blend_caps, d3d::Caps::blend_one},
    {"device_caps.SrcBlendCaps.D3DPBLENDCAPS_SRCALPHA", &d3d::Caps::src_blend_caps, d3d::Caps::blend_src_alpha},
    {"device_caps.DestBlendCaps.D3DPBLENDCAPS_ONE", &d3d::Caps::dest_blend_caps, d3d::Caps::blend_one},
    {"device_caps.DestBlendCaps.D3DPBLENDCAPS_INVSRCALPHA", &d3d::Caps::dest_blend_caps,
     d3d::Caps::blend_inv_src_alpha},
    {"device_caps.AlphaCmpCaps.D3DPCMPCAPS_EQUAL", &d3d::Caps::alpha_cmp_caps, d3d::Caps::cmp_equal},
    {"device_caps.AlphaCmpCaps.D3DPCMPCAPS_NOTEQUAL", &d3d::Caps::alpha_cmp_caps, d3d::Caps::cmp_not_equal},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_ALPHA", &d3d::Caps::texture_caps, d3d::Caps::texture_alpha},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_CUBEMAP", &d3d::Caps::texture_caps, d3d::Caps::texture_cube_map},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_CUBEMAP_POW2", &d3d::Caps::texture_caps,
     d3d::Caps::texture_cube_map_pow2},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_MIPCUBEMAP", &d3d::Caps::texture_caps,
     d3d::Caps::texture_mip_cube_map},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_MIPMAP", &d3d::Caps::texture_caps, d3d::Caps::texture_mipmap},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_MIPVOLUMEMAP", &d3d::Caps::texture_caps,
     d3d::Caps::texture_mip_volume_map},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_SQUAREONLY", &d3d::Caps::texture_caps,
     d3d::Caps::texture_square_only},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_POW2", &d3d::Caps::texture_caps, d3d::Caps::texture_pow2},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_VOLUMEMAP", &d3d::Caps::texture_caps, d3d::Caps::texture_volume_map},
    {"device_caps.TextureCaps.D3DPTEXTURECAPS_VOLUMEMAP_POW2", &d3d::Caps::texture_caps,
     d3d::Caps::texture_volume_map_pow2},
    {"device_caps.TextureAddressCaps.D3DPTADDRESSCAPS_CLAMP", &d3d::Caps::texture_address_caps,
     d3d::Caps::address_clamp},
    {"device_caps.TextureAddressCaps.D3DPTADDRESSCAPS_WRAP", &d3d::Caps::texture_address_caps,
     d3d::Caps::address_wrap},
    {"device_caps.TextureAddressCaps.D3DPTADDRESSCAPS_MIRROR", &d3d::Caps::texture_address_caps,
     d3d::Caps::address_mirror},
    {"device_caps.TextureAddressCaps.D3DPTADDRESSCAPS_MIRRORONCE", &d3d::Caps::texture_address_caps,
     d3d::Caps::address_mirror_once},
    {"device_caps.VolumeTextureAddressCaps.D3DPTADDRESSCAPS_CLAMP", &d3d::Caps::volume_texture_address_caps,
     d3d::Caps::address_clamp},
    {"device_caps.VolumeTextureAddressCaps.D3DPTADDRESSCAPS_WRAP", &d3d::Caps::volume_texture_address_caps,
     d3d::Caps::address_wrap},
    {"device_caps.VolumeTextureAddressCaps.D3DPTADDRESSCAPS_MIRROR", &d3d::Caps::volume_texture_address_caps,
     d3d::Caps::address_mirror},
    {"device_caps.VolumeTextureAddressCaps.D3DPTADDRESSCAPS_MIRRORONCE", &d3d::Caps::volume_texture_address_caps,
     d3d::Caps::address_mirror_once},
    {"device_caps.StencilCaps.D3DSTENCILCAPS_DECRSAT", &d3d::Caps::stencil_caps, d3d::Caps::stencil_decr_sat},
    {"device_caps.StencilCaps.D3DSTENCILCAPS_DECR", &d3d::Caps::stencil_caps, d3d::Caps::stencil_decr},
    {"device_caps.StencilCaps.D3DSTENCILCAPS_INCRSAT", &d3d::Caps::stencil_caps, d3d::Caps::stencil_incr_sat},
    {"device_caps.StencilCaps.D3DSTENCILCAPS_INCR", &d3d::Caps::stencil_caps, d3d::Caps::stencil_incr},
    {"device_caps.StencilCaps.D3DSTENCILCAPS_KEEP", &d3d::Caps::stencil_caps, d3d::Caps::stencil_keep},
    {":) device_caps.FVFCaps.D3DFVFCAPS_PSIZE", &d3d::Caps::fvf_caps, d3d::Caps::fvf_psize},
    {"device_caps.TextureOpCaps.D3DTEXOPCAPS_MODULATE", &d3d::Caps::texture_op_caps, d3d::Caps::texop_modulate},
    {"device_caps.TextureOpCaps.D3DTEXOPCAPS_MODULATE2X", &d3d::Caps::texture_op_caps, d3d::Caps::texop_modulate2x},
    {"device_caps.TextureOpCaps.D3DTEXOPCAPS_MULTIPLYADD", &d3d::Caps::texture_op_caps,
     d3d::Caps::texop_multiply_add},
    {"device_caps.TextureOpCaps.D3DTEXOPCAPS_BLENDTEXTUREALPHA", &d3d::Caps::texture_op_caps,
     d3d::Caps::texop_blend_texture_alpha},
};

// Names a capability whose whole value is copied, where Flag takes a single bit.
struct Field {
    const char* key;
    std::uint32_t d3d::Caps::*field;
};

const Field fields[] = {
    {"device_caps.MaxVertexShaderConst", &d3d::Caps::max_vertex_shader_const},
    {"device_caps.MaxAnisotropy", &d3d::Caps::max_anisotropy},
    {"device_caps.MaxSimultaneousTextures", &d3d::Caps::max_simultaneous_textures},
    {"device_caps.MaxTextureBlendStages", &d3d::Caps::max_texture_blend_stages},
    {"device_caps.MaxVertexIndex", &d3d::Caps::max_vertex_index},
    {"device_caps.MaxPrimitiveCount", &d3d::Caps::max_primitive_count},
    {"device_caps.MaxTextureWidth", &d3d::Caps::max_texture_width},
    {"device_caps.MaxTextureHeight", &d3d::Caps::max_texture_height},
    {"device_caps.MaxVolumeExtent", &d3d::Caps::max_volume_extent},
    {"device_caps.MaxTextureRepeat", &d3d::Caps::max_texture_repeat},
    {"device_caps.MaxTextureAspectRatio", &d3d::Caps::max_texture_aspect_ratio},
};

// Turns the device's capability structure into named integers, from three special cases and the
// two tables. To expose another capability, add a row to the table that suits it.
CapabilityMap capability_map(const d3d::Caps& caps)
{
    CapabilityMap map;
    // The cast drops any fraction.
    map["device_caps.MaxPointSize"] = static_cast<int>(caps.max_point_size);
    // Direct3D puts a marker for the shader type in the high 16 bits and the version in the low
    // ones. Masking leaves major * 256 + minor, so version 3.0 is stored as 0x0300, which is 768.
    map["device_caps.VertexShaderVersion"] = static_cast<int>(caps.vertex_shader_version & 0xffff);
    map["device_caps.PixelShaderVersion"] = static_cast<int>(caps.pixel_shader_version & 0xffff);
    // Values above 0x7fffffff turn negative in the map: 0xffffffff is stored as -1.
    for (const Field& field : fields)
        map[field.key] = static_cast<int>(caps.*field.field);
    // Only presence is stored, as 1 or 0, whatever the position of the bit.
    for (const Flag& flag : flags)
        map[flag.key] = (caps.*flag.field & flag.bit) != 0 ? 1 : 0;
    return map;
}

void log_error(const char* text)
{
    logs::log() << logs::error << text;
}

// Fills the hardware list, which must already exist. A missing module or Direct3D object is logged
// rather than thrown, and leaves the list empty with the Creator still constructed.
void create_devices(std::unique_ptr<d3d::RuntimeModule> module)
{
    constexpr const char* where = "In lib3d::hard::directx8::create(): ";
    // Kept at namespace scope because the Direct3D object and the devices need the module for as
    // long as they live.
    d3d9_module = std::move(module);
    if (d3d9_module == nullptr)
        log_error("In lib3d::hard::directx8::create(): No D3D9.dll\n");
    // Null is tested first so that has_entry_point is not called on it. A null module therefore
    // logs both messages.
    if (d3d9_module == nullptr || !d3d9_module->has_entry_point()) {
        logs::log() << logs::error << where << "DirectX is lower than 9\n";
        return;
    }
    direct3d = d3d9_module->create(sdk_version);
    if (direct3d == nullptr) {
        logs::log() << logs::error << "In " << where << "Failed to create Direct8 instance\n";
        return;
    }
    const int adapters = direct3d->get_adapter_count();
    for (int adapter = 0; adapter < adapters; ++adapter) {
        d3d::Caps caps;
        // An adapter whose capabilities cannot be read is passed over, and the rest are still
        // tried.
        if (direct3d->get_device_caps(adapter, caps) != d3d::ok)
            continue;
        logs::Log& log = logs::log();
        log << "Examining device capabilities\n"
            << "--------------------------------------------------------------\n";
        // The map is logged before the Hardware is made, so the log shows the capabilities even
        // when construction fails.
        CapabilityMap map = capability_map(caps);
        for (const auto& [key, value] : map)
            log << key << " = " << value << "\n";
        // A Gluck from one adapter is logged and the loop goes on to the next. Other exceptions
        // are not caught here.
        try {
            auto hardware = std::make_unique<Hardware>(*direct3d, adapter, map);
            // The list gets the pointer while the unique_ptr still owns the object. release() then
            // gives up that ownership, and from there the Creator destructor deletes the object
            // through the list.
            hardwares->push_back(hardware.get());
            Manager::add_hardware(hardware.release());
        } catch (const Gluck& gluck) {
            log << "Gluck while creating hardware: " << gluck.get_what() << " at: [" << gluck.get_where() << "]\n";
        }
    }
}

} // namespace

// Uses the OpenGL-backed runtime; the other constructor accepts any module.
Creator::Creator() : Creator(platform::d3d9::load_gl_runtime()) {}

Creator::Creator(std::unique_ptr<d3d::RuntimeModule> module)
{
    // This comes before anything shared is changed. The destructor does not run for an object
    // whose constructor threw, so the first Creator keeps its hardware.
    if (hardwares != nullptr)
        throw Gluck("norv::lib3d::hard::directx8::Creator::Creator", "Hardwares already exists");
    // The list must exist before create_devices, which appends to it.
    hardwares = new std::vector<Hardware*>;
    create_devices(std::move(module));
}

// Takes the hardware down in reverse order of creation. Each one is removed from Manager before it
// is deleted, so that Manager is not left with a pointer to a dead object.
Creator::~Creator()
{
    while (!hardwares->empty()) {
        Hardware* hardware = hardwares->back();
        Manager::remove_hardware(hardware);
        delete hardware;
        hardwares->pop_back();
    }
    logs::log() << "Deleting hardwares\n";
    delete hardwares;
    // Null marks that no Creator is alive: a new one may be made, and get_hardwares falls back to
    // its empty list.
    hardwares = nullptr;
    // Either object may be missing if start-up stopped early. The Direct3D object must go first,
    // because its code lives in the module.
    if (direct3d != nullptr) {
        logs::log() << "direct3d->Release()\n";
        direct3d.reset();
    }
    if (d3d9_module != nullptr) {
        logs::log() << "FreeLibrary( d3d8_dll )\n";
        d3d9_module.reset();
    }
}

// Works with or without a Creator. The reference to a live list ends with its Creator, so callers
// should not hold on to it.
const std::vector<Hardware*>& Creator::get_hardwares()
{
    static const std::vector<Hardware*> none;
    return hardwares != nullptr ? *hardwares : none;
}

} // namespace norv::lib3d::hard::directx8
