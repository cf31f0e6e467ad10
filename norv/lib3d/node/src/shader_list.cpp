/*
 * Owns the materials of a node and reads them from XML. OnNode and parse_single append to the same
 * list, in reading order, and find_child searches it by name. Copying a list copies the materials
 * too, so two lists never share one.
 */
#include "norv/lib3d/node/shader_list.h"

#include "norv/xml/stream_resource.h"

namespace norv::lib3d::node {

ShaderList::ShaderList(const ShaderList& other) : xml::Object(other), xml::ObjectANSI(other), animate::Node(other)
{
    materials_.reserve(other.materials_.size());
    for (const auto& material : other.materials_)
        materials_.push_back(std::make_unique<material::Material>(*material));
}

ShaderList::~ShaderList() = default;

bool ShaderList::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name != "Shader")
        return false;
    // The material joins the list before it is read and stays there if reading fails, whereas
    // parse_single adds it only after success.
    materials_.push_back(std::make_unique<material::Material>());
    return parser.ParseObject(*materials_.back());
}

bool ShaderList::parse_single(xml::StreamResourceImpl& parser)
{
    auto material = std::make_unique<material::Material>();
    if (!parser.ParseObject(*material))
        return false;
    materials_.push_back(std::move(material));
    return true;
}

animate::Node* ShaderList::find_child(const Atom& name, bool recursive)
{
    for (const auto& material : materials_) {
        // A material is checked before its own children, and these before the next material, so
        // the first match in depth-first order wins.
        if (material->get_name() == name)
            return material.get();
        if (recursive) {
            if (animate::Node* found = material->find_child(name, true))
                return found;
        }
    }
    return nullptr;
}

} // namespace norv::lib3d::node
