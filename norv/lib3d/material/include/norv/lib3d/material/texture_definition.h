#pragma once
// What names a texture: a picture by base name with its wrap flag (the
// loader of a texture element and the key of the shared picture reps), and
// a render target by name.

#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/xml/object.h"

namespace norv::lib3d::material {

class TextureDefinition : public xml::ObjectANSI {
public:
    // Wrap is true for a definition read from XML.
    TextureDefinition() = default;
    TextureDefinition(const FilesystemString& image, bool wrap) : image(image), wrap(wrap) {}
    // A definition that brings a device texture ready to use.
    TextureDefinition(const FilesystemString& image, hard::Hardware* hardware, hard::Texture* texture)
        : image(image), wrap(true), hardware(hardware), hard_texture(texture)
    {
    }
    TextureDefinition(const TextureDefinition&) = default;
    TextureDefinition& operator=(const TextureDefinition&) = default;

    // "Image" and "Wrap".
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

    FilesystemString image;
    bool wrap = true;
    hard::Hardware* hardware = nullptr;
    hard::Texture* hard_texture = nullptr;
};

// Keys compare by the picture's name alone: one picture has one rep,
// whatever the wrap flags of its users.
bool operator<(const TextureDefinition& a, const TextureDefinition& b);

class RenderTargetDefinition : public xml::ObjectANSI {
public:
    // "Name" and "Wrap".
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

    Atom name;
    bool wrap = true;
};

} // namespace norv::lib3d::material
