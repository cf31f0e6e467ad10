/*
 * Implements the texture kinds that fill a TextureSlot for drawing. The base class keeps the wrap
 * flag, and the picture kinds add a reference to a rep from a cache, through which the hardware
 * texture is reached. A render target instead keeps a name and asks the hardware for it. Clones
 * are built from a definition, so each owns its own reference or name.
 */
#include "norv/lib3d/material/texture.h"

namespace norv::lib3d::material {
namespace {

const Atom& wrap_name()
{
    // Built on the first call and then reused, so comparisons need no new Atom.
    static const Atom name("Wrap");
    return name;
}

const Atom& image_name()
{
    static const Atom name("Image");
    return name;
}

} // namespace

bool Texture::change_attribute(const Atom& name, double value)
{
    if (name != wrap_name())
        return false;
    // The flag travels as a number: 0.5 still means off, 0.6 means on.
    wrap_ = value > 0.5;
    return true;
}

bool Texture::get_attribute(const Atom& name, double& value)
{
    if (name != wrap_name())
        return false;
    value = wrap_ ? 1.0 : 0.0;
    return true;
}

std::unique_ptr<Texture> Texture::clone() const
{
    return std::make_unique<Texture>(get_name(), wrap_);
}

void Texture::get_hard_texture(hard::Hardware*, TextureSlot& slot)
{
    slot.wrap = wrap_;
}

TextureSimple::TextureSimple(const Atom& name, const TextureDefinition& definition)
    : Texture(name, definition.wrap), reference_(std::make_unique<RepReference<SimpleRepCache>>(definition))
{
}

bool TextureSimple::change_attribute(const Atom& name, const FilesystemString& value)
{
    if (name != image_name())
        return false;
    // Setting the same picture again succeeds without touching the reference.
    if (value == get_key().image)
        return true;
    TextureDefinition definition = get_key();
    definition.image = value;
    // The new picture is taken before the old one is let go, so a rep both
    // share is not destroyed and made again.
    auto reference = std::make_unique<RepReference<SimpleRepCache>>(definition);
    reference_ = std::move(reference);
    return true;
}

bool TextureSimple::get_attribute(const Atom& name, FilesystemString& value)
{
    if (name != image_name())
        return false;
    value = get_key().image;
    return true;
}

std::unique_ptr<Texture> TextureSimple::clone() const
{
    TextureDefinition definition = get_key();
    // The key still holds the wrap it was created with, while change_attribute alters only the
    // member, so the live value must be copied over.
    definition.wrap = get_wrap();
    return std::make_unique<TextureSimple>(get_name(), definition);
}

void TextureSimple::get_hard_texture(hard::Hardware* hardware, TextureSlot& slot)
{
    // The base writes wrap; the rep then sets the texture and, when it is loaded, the alpha flag.
    Texture::get_hard_texture(hardware, slot);
    get_rep().get_hard_texture(hardware, slot);
}

TextureReflection::TextureReflection(const Atom& name, const TextureDefinition& definition)
    : Texture(name, definition.wrap), reference_(definition)
{
}

std::unique_ptr<Texture> TextureReflection::clone() const
{
    TextureDefinition definition = reference_.get_key();
    definition.wrap = get_wrap();
    return std::make_unique<TextureReflection>(get_name(), definition);
}

void TextureReflection::get_hard_texture(hard::Hardware* hardware, TextureSlot& slot)
{
    Texture::get_hard_texture(hardware, slot);
    // The lookup keeps the cube filled; render-item slots hold 2-D textures
    // only, and no drawing path samples a cube, so the slot stays empty.
    reference_.get_rep().find_loaded(hardware);
    slot.texture = nullptr;
}

TextureRenderTarget::TextureRenderTarget(const Atom& name, const RenderTargetDefinition& definition)
    : Texture(name, definition.wrap), target_(definition.name)
{
}

std::unique_ptr<Texture> TextureRenderTarget::clone() const
{
    RenderTargetDefinition definition;
    definition.name = target_;
    definition.wrap = get_wrap();
    return std::make_unique<TextureRenderTarget>(get_name(), definition);
}

void TextureRenderTarget::get_hard_texture(hard::Hardware* hardware, TextureSlot& slot)
{
    // Looked up by name on each call, so no pointer to the target is kept between calls. The
    // hardware must not be null.
    slot.texture = hardware->find_render_target_texture(target_);
}

} // namespace norv::lib3d::material
