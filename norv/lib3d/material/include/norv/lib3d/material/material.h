#pragma once
// The surface of a mesh: four colours, specular power and transparency, up
// to four texture slots (diffuse, emissive or a flip-book, bump,
// reflection) and two counts the model code keeps with it. Read from and
// written to XML, animatable, and copied into a render item per device.

#include <memory>

#include "norv/animate/object.h"
#include "norv/lib3d/material/texture.h"
#include "norv/lib3d/material/texture_sequences.h"
#include "norv/lib3d/render_item.h"
#include "norv/math/vector3.h"
#include "norv/xml/object.h"

namespace norv::lib3d::material {

// The "Material" child: the colours.
class MaterialColours : public xml::ObjectANSI {
public:
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // Only the values that differ from the defaults.
    void SaveAttributes(xml::Writer& writer) override;

    math::Vector3<float> Diffuse{1, 1, 1};
    math::Vector3<float> Emissive{1, 1, 1};
    math::Vector3<float> Specular{1, 1, 1};
    double SpecularPower = 0;
    double Transparency = 0;
    math::Vector3<float> Reflection{1, 1, 1};
};

class Material : public animate::Node, public xml::ObjectANSI {
public:
    Material() = default;
    explicit Material(const Atom& name) : animate::Node(name) {}
    // Colours, flag, counts, name and the textures (sharing their pictures);
    // not the flip-book.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material() override;

    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    void SaveAttributes(xml::Writer& writer) override;
    void SaveNodes(xml::Writer& writer) override;

    using animate::Node::change_attribute;
    using animate::Node::get_attribute;
    bool change_attribute(const Atom& name, double value) override;
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override;
    bool get_attribute(const Atom& name, double& value) override;
    bool get_attribute(const Atom& name, math::Vector3<float>& value) override;
    // "Randomize" turns every emissive component c into 1 - c.
    bool execute(const Atom& name) override;
    animate::Node* find_child(const Atom& name, bool recursive) override;

    void fill_render_item(hard::Hardware* hardware, RenderItem& item);

    MaterialColours colours;
    bool EmissiveAlphaMultiply = false;
    int TrianglesCount = 0;
    int VertexCount = 0;

    Texture* get_diffuse() const { return diffuse_.get(); }
    Texture* get_emissive() const { return emissive_.get(); }
    Texture* get_bump() const { return bump_.get(); }
    Texture* get_reflection() const { return reflection_.get(); }
    TextureSequences* get_sequences() const { return sequences_.get(); }

private:
    bool parse_emissive(xml::StreamResourceImpl& parser);

    std::unique_ptr<Texture> diffuse_;
    std::unique_ptr<Texture> bump_;
    std::unique_ptr<Texture> emissive_;
    std::unique_ptr<Texture> reflection_;
    std::unique_ptr<TextureSequences> sequences_;
};

} // namespace norv::lib3d::material
