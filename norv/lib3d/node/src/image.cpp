/*
 * Puts a flat picture into the scene as a node and moves its settings between XML, named
 * attributes and the implementation object that holds them. Loading fills that object through
 * OnAttribute, running code changes it through change_attribute, and render_to_list lets it draw
 * before going on to the base class. Names that are not handled here go to Node, which then
 * decides whether the attribute exists.
 */
#include "norv/lib3d/node/image.h"

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/lib3d/material/texture.h"
#include "norv/lib3d/node/bounds_query.h"
#include "norv/lib3d/node/image_impl.h"
#include "norv/xml/writer.h"
#include "flat_values.h"

namespace norv::lib3d::node {

Image::Image(const Atom& name, Node* parent) : Node(name, parent), impl_(std::make_unique<ImageImpl>(*this))
{
    set_type_name(type());
}

// The implementation is built anew and bound to the copy, so a clone draws with its own world
// matrix and not with that of the original. xml::Object and animate::Soul are named because the
// most derived class has to initialise virtual bases.
Image::Image(const Image& other)
    : xml::Object(other),
      animate::Soul(other),
      Node(other),
      impl_(std::make_unique<ImageImpl>(*this, *other.impl_))
{
}

Image::~Image() = default;

const Atom& Image::type()
{
    static const Atom name("Image");
    return name;
}

const Atom& Image::get_type() const
{
    return type();
}

Node* Image::clone() const
{
    return new Image(*this);
}

void Image::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    // No parent passes a world matrix down to a top node, so its local matrix takes that place.
    // This has to come before impl_->render, which asks its owner for the world matrix.
    if (get_parent() == nullptr && world_dirty_)
        world_ = get_local_matrix();
    impl_->render(hardware, context);
    Node::render_to_list(hardware, context);
}

bool Image::change_attribute(const Atom& name, double value)
{
    if (name == "Transparency") {
        impl_->transparency = value;
        return true;
    }
    return Node::change_attribute(name, value);
}

bool Image::get_attribute(const Atom& name, double& value)
{
    if (name == "Transparency") {
        value = impl_->transparency;
        return true;
    }
    return Node::get_attribute(name, value);
}

bool Image::change_attribute(const Atom& name, const math::Vector3<float>& value)
{
    if (name == "Color") {
        impl_->color = value;
        return true;
    }
    return Node::change_attribute(name, value);
}

bool Image::get_attribute(const Atom& name, math::Vector3<float>& value)
{
    if (name == "Color") {
        value = impl_->color;
        return true;
    }
    return Node::get_attribute(name, value);
}

bool Image::change_attribute(const Atom& name, const FilesystemString& value)
{
    if (name != "Src")
        return Node::change_attribute(name, value);
    // Unlike Src in OnAttribute, a change at run time keeps the old picture on show until the new
    // one is ready.
    impl_->change_texture(value);
    return true;
}

bool Image::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    ImageImpl& impl = *impl_;
    if (name == "Transparency")
        return animate::read_finite(value, &impl.transparency);
    if (name == "Color")
        return animate::read_finite(value, &impl.color);
    if (name == "AlignX")
        return read_word(Align, value, &impl.align_x);
    if (name == "AlignY")
        return read_word(Align, value, &impl.align_y);
    if (name == "Width")
        return converter::convert(value, &impl.width);
    if (name == "Height")
        return converter::convert(value, &impl.height);
    if (name == "AlphaTest")
        return converter::convert(value, &impl.alpha_test);
    if (name == "AlphaReference")
        return animate::read_finite(value, &impl.alpha_reference);
    if (name == "Src") {
        impl.set_texture(value);
        return true;
    }
    return Node::OnAttribute(parser, name, value);
}

void Image::report_bounds(BoundsQuery& query)
{
    if (!query.accepts(*this))
        return;
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    // Without a texture the call leaves the four corners untouched, hence the zeros above. The
    // result tells the query whether the rectangle has an area.
    const bool sized = impl_->get_rectangle(x0, y0, x1, y1);
    report_rectangle(query, get_world_matrix(), x0, y0, x1, y1, sized);
}

void Image::SaveAttributes(xml::Writer& writer)
{
    const ImageImpl& impl = *impl_;
    // Rendering raises a transparency of 0 to 0.0001, so the strict comparison keeps an opaque
    // image from gaining an attribute just because it was drawn.
    if (impl.transparency > 0.0001)
        writer.write_attribute("Transparency", impl.transparency);
    if (!(impl.color == math::Vector3<float>{1, 1, 1}))
        writer.write_attribute("Color", impl.color);
    // A negative size means that of the texture. Only -1 is left out; a size of 0 is written.
    if (impl.width != -1)
        writer.write_attribute("Width", impl.width);
    if (impl.height != -1)
        writer.write_attribute("Height", impl.height);
    if (impl.align_x != ImageImpl::default_align_x)
        write_word(writer, "AlignX", Align, impl.align_x);
    if (impl.align_y != ImageImpl::default_align_y)
        write_word(writer, "AlignY", Align, impl.align_y);
    if (impl.get_texture() != nullptr)
        writer.write_attribute("Src", impl.get_texture()->get_key().image.get_text());
    Node::SaveAttributes(writer);
}

} // namespace norv::lib3d::node
