#pragma once
// Atlases: one picture holding many named rectangles, described by an XML
// resource ("Atlas" with "TextureSrc" and "Frame" children). The description
// is shared through a cache keyed by the resource name and read by the
// application's realisation pump; the picture is an ordinary simple texture.

#include <memory>
#include <vector>

#include "norv/core/atom.h"
#include "norv/core/filesystem_string.h"
#include "norv/lib3d/material/rep_cache.h"
#include "norv/lib3d/material/texture.h"
#include "norv/xml/object.h"

namespace norv::lib3d::material {

struct AtlasFrame {
    Atom name;
    // Y counts from the top of the picture.
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

class AtlasDefinition : public xml::ObjectANSI {
public:
    // "Frame" children; a frame of no width or height throws norv::Gluck
    // "Atlas width and height should be greater then 0".
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    // "TextureSrc".
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

    FilesystemString texture_source;
    std::vector<AtlasFrame> frames;
};

class TextureAtlasRep {
public:
    explicit TextureAtlasRep(const FilesystemString&) {}

    bool is_realised() const { return loaded_; }
    // The realisation entry point: reads the description at once; a missing
    // or malformed one throws norv::GluckBadResource "Failed to load atlas
    // definition resource" naming it.
    void load(const FilesystemString& name);

    // norv::Gluck "Frame index N is out of range" / "Can't found frame "name"".
    const AtlasFrame* GetFrame(int index) const;
    const AtlasFrame* GetFrame(const Atom& name) const;

    // The picture's size once it is read; 0 before. An atlas without frames
    // answers 0 too.
    int get_picture_width(bool request) const;
    int get_picture_height(bool request) const;
    int get_frame_count() const { return static_cast<int>(frames_.size()); }
    TextureSimple* get_texture() const { return texture_.get(); }

private:
    bool loaded_ = false;
    std::unique_ptr<TextureSimple> texture_;
    std::vector<AtlasFrame> frames_;
};

using AtlasRepCache = RepCache<FilesystemString, TextureAtlasRep>;

// A counted reference to one atlas of the cache.
class TextureAtlas : public RepReference<AtlasRepCache> {
public:
    explicit TextureAtlas(const FilesystemString& name) : RepReference(name) {}
    virtual ~TextureAtlas() = default;
    TextureAtlas(const TextureAtlas&) = default;

    virtual std::unique_ptr<TextureAtlas> clone() const { return std::make_unique<TextureAtlas>(*this); }
};

} // namespace norv::lib3d::material
