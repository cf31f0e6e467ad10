// Loading nodes from scene files and saving them back.

#include <iterator>
#include <memory>

#include "norv/animate/animation.h"
#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/node.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"
#include "norv/xml/writer.h"
#include "scene_file.h"

namespace norv::lib3d::node {

bool Node::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    constexpr const char* where = "norv::lib3d::node::Node::OnNode";
    if (name == "Scene") {
        // A Scene element puts its contents into this node and does not create a node of its own.
        const SceneLevel level(where, SceneLevel::Kind::merge);
        return parser.ParseObject(*this);
    }
    // A child that fails to load is not left behind half made.
    std::unique_ptr<Node> child(create_by_type(this, Atom(name), Atom()));
    if (child == nullptr)
        return false;
    const SceneLevel level(where, SceneLevel::Kind::node);
    if (!parser.ParseObject(*child))
        return false;
    // The child was created with this node as parent, so the tree owns it from here. On a failed
    // parse the unique_ptr deletes it, and its destructor takes it out of children_.
    child.release();
    return true;
}

bool Node::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "Opacity") {
        double opacity = 0.0;
        if (!animate::read_finite(value, &opacity))
            return false;
        set_visible(opacity > 0.5);
        return true;
    }
    if (name == "Visibility")
        return converter::convert(value, &visible_);
    if (name == "Children") {
        load_children(value);
        return true;
    }
    if (name == "Animation")
        return load_animation(value);
    if (name == "AnimationLooped")
        return converter::convert(value, &animation_looped_);
    if (name == "Target") {
        target_ = value;
        return true;
    }
    if (name == "TopVector")
        return animate::read_finite(value, &top_vector_);
    return Transformable::OnAttribute(parser, name, value);
}

void Node::load_children(const String& resource)
{
    children_resource_ = resource;
    // New children go to the end of the list, so everything past the old size came from the
    // resource. With 2 children before and 3 loaded, the ones at positions 2, 3 and 4 are marked.
    const auto before = children_.size();
    xml::Root root(*this, "Scene");
    include_scene("norv::lib3d::node::Node::OnAttribute", FilesystemString(resource, true), root);
    for (auto made = std::next(children_.begin(), static_cast<long>(before)); made != children_.end(); ++made)
        (*made)->from_children_resource_ = true;
}

bool Node::load_animation(const String& resource)
{
    animation_ = std::make_unique<animate::Animation>();
    const FilesystemString name(resource, true);
    // The parser works on a raw pointer to the stream, so the stream is declared first and
    // destroyed last.
    const auto stream = xml::open_document(name);
    xml::StreamResource parser(stream.get(), name);
    xml::Root root(*animation_, "Animation");
    return parser.parse(root);
}

// Binding waits until here because attributes are read before the child elements, and the tracks
// may target those children.
bool Node::OnEndNode(xml::StreamResourceImpl&)
{
    // Tracks that find no target simply stay idle.
    if (animation_ != nullptr)
        animation_->bind(*this, false);
    return true;
}

void Node::SaveAttributes(xml::Writer& writer)
{
    if (!visible_)
        writer.write_attribute("Visibility", false);
    if (!target_.empty())
        writer.write_attribute("Target", target_);
    // As with the other attributes here, the usual value is left out: only a vector other than (0,
    // 0, 1) is written.
    if (!(top_vector_ == math::Vector3<float>{0, 0, 1}))
        writer.write_attribute("TopVector", top_vector_);
    if (!children_resource_.empty())
        writer.write_attribute("Children", children_resource_);
    Transformable::SaveAttributes(writer);
}

// Children that came from the Children resource are skipped, since SaveAttributes() writes the
// resource name and loading it brings them back; writing them too would double them. The element
// name is the type name, which OnNode() hands to create_by_type() on loading.
void Node::SaveNodes(xml::Writer& writer)
{
    for (Node* child : children_) {
        if (!child->from_children_resource_)
            writer.write_element(child->type_name_.get_name(), *child);
    }
}

} // namespace norv::lib3d::node
