#pragma once
// "Image": one picture as a double-sided rectangle, drawn as a render item of
// its own rather than through the sprite batches. It hangs from its node by
// named alignments, is always filtered, reads back its Transparency and
// Color for animations and saves its own attributes.

#include <cstdint>
#include <memory>

#include "norv/lib3d/node/node.h"

namespace norv::lib3d::node {

class ImageImpl;

class Image : public Node {
public:
    Image(const Atom& name, Node* parent);
    // The layout, colour and picture; a fresh buffer, not yet built.
    Image(const Image& other);
    ~Image() override;

    // "Image".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;

    ImageImpl& get_impl() const { return *impl_; }

    // "Transparency", then Node's.
    bool change_attribute(const Atom& name, double value) override;
    bool get_attribute(const Atom& name, double& value) override;
    // "Color", then Node's.
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool get_attribute(const Atom& name, math::Vector3<float>& value) override;
    // "Src": the old picture stays on screen until the new one is ready.
    bool change_attribute(const Atom& name, const FilesystemString& value) override;
    using Node::change_attribute;
    using Node::get_attribute;

    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // The values that differ from the defaults and the picture, then Node's.
    void SaveAttributes(xml::Writer& writer) override;
    // The picture's world rectangle; empty while it has no size.
    void report_bounds(BoundsQuery& query) override;

private:
    std::unique_ptr<ImageImpl> impl_;
};

} // namespace norv::lib3d::node
