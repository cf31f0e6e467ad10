#pragma once
// The ordered, owned materials of a node whose mesh is drawn in several
// passes or slices (models, spheres, boxes), read from a "Shaders" element
// of "Shader" children and named "Shaders", so that animations reach a
// material by the path "Shaders|name". Nodes that draw one surface hold a
// single material instead. Built as norv_lib3d_node_shaders over the
// materials library.

#include <memory>
#include <vector>

#include "norv/animate/object.h"
#include "norv/lib3d/material/material.h"
#include "norv/xml/object.h"

namespace norv::lib3d::node {

class ShaderList : public xml::ObjectANSI, public animate::Node {
public:
    explicit ShaderList(const Atom& name) : animate::Node(name) {}
    // Copies every material (with its name) in order.
    ShaderList(const ShaderList& other);
    ShaderList& operator=(const ShaderList&) = delete;
    ~ShaderList() override;

    // A "Shader" child appends a new material and parses it; a material
    // whose parse fails stays in the list and fails the load.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

    // A "Shader" element directly under a node that takes single materials
    // too (the box): appended only when it parses.
    bool parse_single(xml::StreamResourceImpl& parser);

    // The first material of that name; when recursive, also what each
    // material finds below itself.
    animate::Node* find_child(const Atom& name, bool recursive) override;

    const std::vector<std::unique_ptr<material::Material>>& get_materials() const { return materials_; }

private:
    std::vector<std::unique_ptr<material::Material>> materials_;
};

} // namespace norv::lib3d::node
