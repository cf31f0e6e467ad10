/*
 * Draws a model that does not deform, with an optional second model for its shadow. Both are held
 * through handles that are filled from XML, and render_to_list draws each one that its handle can
 * deliver. The acquire_once functions here also serve the morphing and skeletal models.
 */
#include "norv/lib3d/node/model_fixed.h"

namespace norv::lib3d::node {
namespace {

template <class Handle>
bool acquire_if_free(Handle& handle, const String& value)
{
    // The first value wins: a repeated attribute is accepted but does not replace the model
    // already held.
    if (!handle.is_held())
        handle.acquire(FilesystemString(value, true));
    return true;
}

} // namespace

bool acquire_once(model::ModelHandle& handle, const String& value)
{
    return acquire_if_free(handle, value);
}

bool acquire_once(model::ModelDataHandle& handle, const String& value)
{
    return acquire_if_free(handle, value);
}

ModelFixed::ModelFixed(const Atom& name, Node* parent) : Model(name, parent)
{
    set_type_name(type());
}

ModelFixed::ModelFixed(const ModelFixed& other)
    : xml::Object(other), animate::Soul(other), Model(other), source_(other.source_), shadow_(other.shadow_)
{
}

const Atom& ModelFixed::type()
{
    static const Atom name("ModelFixed");
    return name;
}

const Atom& ModelFixed::get_type() const
{
    return type();
}

Node* ModelFixed::clone() const
{
    return new ModelFixed(*this);
}

void ModelFixed::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    RenderItem item;
    // The source and the shadow are handed the same item, so both stand at the same place in the
    // world.
    item.world = get_world_matrix();
    if (model::ModelInHardware* source = source_.get())
        source->render(shaders_, hardware, context, item);
    if (model::ModelInHardware* shadow = shadow_.get())
        shadow->render_shadow(shaders_, hardware, context, item);
    Node::render_to_list(hardware, context);
}

bool ModelFixed::change_attribute(const Atom& name, const FilesystemString& value)
{
    static const Atom shadow_source("ShadowSource");
    if (name != shadow_source)
        return Model::change_attribute(name, value);
    // Naming the shadow that is already held changes nothing, which spares a release and a new
    // acquire.
    if (shadow_.is_held() && shadow_.get_name().get_text() == value.get_text())
        return true;
    // The old shadow goes first in either case. An empty name therefore removes the shadow, and
    // any other name replaces it.
    shadow_.release();
    if (!value.get_text().empty())
        shadow_.acquire(value);
    return true;
}

bool ModelFixed::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Source")
        return acquire_once(source_, value);
    if (name == "Shadow")
        return acquire_once(shadow_, value);
    return Model::OnAttribute(parser, name, value);
}

} // namespace norv::lib3d::node
