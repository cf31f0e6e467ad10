#pragma once
// The small per-user texture objects that materials and nodes own: each
// holds its wrap flag and puts its device texture into a render item's
// texture slot. They are animatable: "Wrap" on all, "Image" on a picture.

#include <memory>

#include "norv/animate/object.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/material/rep_cache.h"
#include "norv/lib3d/material/texture_definition.h"
#include "norv/lib3d/material/texture_reflection_rep.h"
#include "norv/lib3d/material/texture_simple_rep.h"
#include "norv/lib3d/render_item.h"

namespace norv::lib3d::material {

class Texture : public animate::Node {
public:
    Texture(const Atom& name, bool wrap) : animate::Node(name), wrap_(wrap) {}

    using animate::Node::change_attribute;
    using animate::Node::get_attribute;
    // "Wrap": set when the value is above 0.5; reads 1 or 0.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;

    virtual std::unique_ptr<Texture> clone() const;
    // The base writes only the slot's wrap flag.
    virtual void get_hard_texture(hard::Hardware* hardware, TextureSlot& slot);

    bool get_wrap() const { return wrap_; }

private:
    bool wrap_;
};

class TextureSimple : public Texture {
public:
    TextureSimple(const Atom& name, const TextureDefinition& definition);

    using Texture::change_attribute;
    using Texture::get_attribute;
    // "Image": another picture, shared with its other users.
    bool change_attribute(const Atom& name, const FilesystemString& value) override;
    bool get_attribute(const Atom& name, FilesystemString& value) override;

    std::unique_ptr<Texture> clone() const override;
    void get_hard_texture(hard::Hardware* hardware, TextureSlot& slot) override;

    TextureSimpleRep& get_rep() const { return reference_->get_rep(); }
    const TextureDefinition& get_key() const { return reference_->get_key(); }

private:
    std::unique_ptr<RepReference<SimpleRepCache>> reference_;
};

class TextureReflection : public Texture {
public:
    TextureReflection(const Atom& name, const TextureDefinition& definition);

    std::unique_ptr<Texture> clone() const override;
    void get_hard_texture(hard::Hardware* hardware, TextureSlot& slot) override;

private:
    RepReference<ReflectionRepCache> reference_;
};

class TextureRenderTarget : public Texture {
public:
    TextureRenderTarget(const Atom& name, const RenderTargetDefinition& definition);

    std::unique_ptr<Texture> clone() const override;
    // The device's render target of that name; the wrap flag is not written.
    void get_hard_texture(hard::Hardware* hardware, TextureSlot& slot) override;

private:
    Atom target_;
};

} // namespace norv::lib3d::material
